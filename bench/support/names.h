// Names for generated years (UTF-8 here; the generators convert them to the
// program's Windows-1250 texts). Written for this project: common Slovenian
// first names and surnames, with the letters č, š and ž the collation orders.
#pragma once

#include <string>

#include "platform/textconv.h"

inline const char *const generatedFirstNames[] = {
    "Ana",    "Maja",  "Eva",    "Nina",   "Špela", "Tina",   "Urška",   "Mojca",  "Petra", "Katja",
    "Živa",   "Neža",  "Barbara", "Mateja", "Tjaša", "Lucija", "Sara",    "Vesna",  "Alja",  "Zala",
    "Jože",   "Marko", "Luka",   "Matej",  "Janez", "Tomaž",  "Žiga",    "Rok",    "Aleš",  "Boštjan",
    "Primož", "Gašper", "Anže",  "Nejc",   "Uroš",  "Blaž",   "Jure",    "Črt",    "Domen", "Klemen",
    "Matjaž", "Andraž", "Sašo",  "Vid",    "Tilen", "Miha",   "Bojan",   "Simona", "Irena", "Darja",
};

inline const char *const generatedSurnames[] = {
    "Novak",    "Horvat",   "Kovačič",  "Krajnc",   "Zupančič", "Potočnik", "Kovač",    "Mlakar",
    "Kos",      "Vidmar",   "Golob",    "Turk",     "Božič",    "Kralj",    "Zupan",    "Bizjak",
    "Hribar",   "Korošec",  "Rozman",   "Kotnik",   "Oblak",    "Petek",    "Košir",    "Žagar",
    "Kolar",    "Hočevar",  "Medved",   "Zajc",     "Černe",    "Pirc",     "Kastelic", "Šinkovec",
    "Jereb",    "Žnidaršič", "Babič",   "Jerman",   "Štrukelj", "Furlan",   "Debeljak", "Čuk",
    "Rupnik",   "Petrič",   "Koren",    "Lesjak",   "Bregar",   "Dolenc",   "Logar",    "Ambrožič",
    "Erjavec",  "Marolt",   "Šuštar",   "Jelenc",   "Pečnik",   "Gorenc",   "Grošelj",  "Miklavčič",
};

constexpr int generatedFirstNameCount = sizeof generatedFirstNames / sizeof generatedFirstNames[0];
constexpr int generatedSurnameCount = sizeof generatedSurnames / sizeof generatedSurnames[0];

// A UTF-8 literal as the program's text.
inline std::string cp1250(const char *utf8)
{
    return utf8ToCp1250(utf8);
}
