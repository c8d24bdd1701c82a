-- The tables Quorel's database export writes (Data > Export to database).
-- Portable SQL for SQLite and PostgreSQL; every statement ends with ';' at
-- the end of its line. The export empties these tables (children first) and
-- fills them again (parents first) in one transaction.
-- Create an empty export database: bash scripts/create_export_db.sh <file.db>

CREATE TABLE tip_izvedbe (
  Tip_Izvedbe_Id INTEGER PRIMARY KEY,
  Opis VARCHAR(200) NOT NULL
);

CREATE TABLE dan (
  Dan_Id INTEGER PRIMARY KEY,
  Oznaka VARCHAR(60) NOT NULL,
  Naziv VARCHAR(60) NOT NULL
);

CREATE TABLE ura (
  Ura_Id INTEGER PRIMARY KEY,
  Zacetek VARCHAR(5) NOT NULL,
  Konec VARCHAR(5) NOT NULL
);

CREATE TABLE izvajalec (
  Izvajalec_Id INTEGER PRIMARY KEY,
  Ime VARCHAR(40) NOT NULL,
  Priimek VARCHAR(42) NOT NULL,
  Koda VARCHAR(200),
  Geslo VARCHAR(200)
);

CREATE TABLE izvajalec_blk (
  izvajalec_id INTEGER NOT NULL REFERENCES izvajalec (Izvajalec_Id),
  Dan INTEGER NOT NULL CHECK (Dan BETWEEN 0 AND 5),
  Ura INTEGER NOT NULL CHECK (Ura BETWEEN 0 AND 29),
  Komentar VARCHAR(1000) NOT NULL,
  Velja_Od DATE NOT NULL,
  Velja_Do DATE NOT NULL
);

CREATE TABLE prostor (
  Prostor_Id INTEGER PRIMARY KEY,
  Naziv VARCHAR(31) NOT NULL,
  St_Sedezev INTEGER NOT NULL
);

CREATE TABLE prostor_blk (
  prostor_id INTEGER NOT NULL REFERENCES prostor (Prostor_Id),
  Dan INTEGER NOT NULL CHECK (Dan BETWEEN 0 AND 5),
  Ura INTEGER NOT NULL CHECK (Ura BETWEEN 0 AND 29),
  Komentar VARCHAR(1000) NOT NULL,
  Velja_Od DATE NOT NULL,
  Velja_Do DATE NOT NULL
);

CREATE TABLE smer (
  Smer_Id INTEGER PRIMARY KEY,
  Naziv VARCHAR(60) NOT NULL,
  Koda VARCHAR(18) NOT NULL,
  Letnik INTEGER NOT NULL,
  St_Studentov INTEGER NOT NULL,
  St_Skupin INTEGER NOT NULL
);

CREATE TABLE skupina (
  Skupina_Id INTEGER PRIMARY KEY,
  Smer_Id INTEGER REFERENCES smer (Smer_Id),
  Naziv VARCHAR(43) NOT NULL,
  St_Studentov INTEGER NOT NULL,
  Opomba VARCHAR(23)
);

CREATE TABLE skupina_blk (
  skupina_id INTEGER NOT NULL REFERENCES skupina (Skupina_Id),
  Dan INTEGER NOT NULL CHECK (Dan BETWEEN 0 AND 5),
  Ura INTEGER NOT NULL CHECK (Ura BETWEEN 0 AND 29),
  Komentar VARCHAR(1000) NOT NULL,
  Velja_Od DATE NOT NULL,
  Velja_Do DATE NOT NULL
);

CREATE TABLE predmet (
  Predmet_Id INTEGER PRIMARY KEY,
  Naziv VARCHAR(1000) NOT NULL,
  Nacin INTEGER NOT NULL CHECK (Nacin IN (0, 1)),
  Koda VARCHAR(200)
);

CREATE TABLE predmet_smer (
  Predmet_Id INTEGER NOT NULL REFERENCES predmet (Predmet_Id),
  Smer_Id INTEGER NOT NULL REFERENCES smer (Smer_Id),
  PRIMARY KEY (Predmet_Id, Smer_Id)
);

CREATE TABLE izvedba (
  Izvedba_Id INTEGER PRIMARY KEY,
  Predmet_Id INTEGER NOT NULL REFERENCES predmet (Predmet_Id),
  Tip_Izvedbe_Id INTEGER REFERENCES tip_izvedbe (Tip_Izvedbe_Id),
  Velja_Od DATE NOT NULL,
  Velja_Do DATE NOT NULL
);

CREATE TABLE turnus (
  Turnus_Id INTEGER PRIMARY KEY,
  Izvedba_Id INTEGER NOT NULL REFERENCES izvedba (Izvedba_Id),
  St_Skupin INTEGER NOT NULL
);

CREATE TABLE turnus_izvajalec (
  Turnus_Id INTEGER NOT NULL REFERENCES turnus (Turnus_Id),
  Izvajalec_Id INTEGER NOT NULL REFERENCES izvajalec (Izvajalec_Id),
  PRIMARY KEY (Turnus_Id, Izvajalec_Id)
);

CREATE TABLE urnik (
  Urnik_Id INTEGER PRIMARY KEY,
  Turnus_Id INTEGER NOT NULL REFERENCES turnus (Turnus_Id),
  Prostor_Id INTEGER REFERENCES prostor (Prostor_Id),
  Dan INTEGER NOT NULL CHECK (Dan BETWEEN 0 AND 5),
  Ura INTEGER NOT NULL CHECK (Ura BETWEEN 0 AND 29),
  Trajanje INTEGER NOT NULL CHECK (Trajanje BETWEEN 1 AND 30),
  Velja_Od DATE NOT NULL,
  Velja_Do DATE NOT NULL
);

CREATE TABLE urnik_skupina (
  Urnik_Id INTEGER NOT NULL REFERENCES urnik (Urnik_Id),
  Skupina_Id INTEGER NOT NULL REFERENCES skupina (Skupina_Id),
  PRIMARY KEY (Urnik_Id, Skupina_Id)
);

CREATE TABLE student (
  Student_Id INTEGER PRIMARY KEY,
  Ime VARCHAR(30) NOT NULL,
  Priimek VARCHAR(30) NOT NULL,
  Vpisna_St INTEGER
);

CREATE TABLE student_skupina (
  Student_Id INTEGER NOT NULL REFERENCES student (Student_Id),
  Skupina_Id INTEGER NOT NULL REFERENCES skupina (Skupina_Id),
  PRIMARY KEY (Student_Id, Skupina_Id)
);

CREATE TABLE student_predmet (
  Student_Id INTEGER NOT NULL REFERENCES student (Student_Id),
  Predmet_Id INTEGER NOT NULL REFERENCES predmet (Predmet_Id),
  PRIMARY KEY (Student_Id, Predmet_Id)
);
