/*
 * Holds the colour globals the screens paint with as platform colour integers, all set in one
 * place by initColors.
 */
#include "ui/resources.h"

int selectionTextColor;
int fullyScheduledColor;
int fullyScheduledSelectedColor;
int occupiedColor;
int overOccupiedColor;
int blockedColor;
int reservationColor2;
int reservationColor3;
int reservationColor4;
int wantedColor;
int freeSlotColor;
int moveTargetColor;
int sameTurnPartTargetColor;
int sameTurnPartColor;

// Must run before loadAllPanels, which copies these values into swatches. fullyScheduledColor and
// reservationColor4 share a value, as do fullyScheduledSelectedColor and reservationColor3.
// Changing one of a pair leaves the other as it is.
void initColors() {
    selectionTextColor = 0xCDFFCD;
    fullyScheduledColor = 0xFFFF00;
    fullyScheduledSelectedColor = 0x808000;
    occupiedColor = 0xC0C0C0;
    overOccupiedColor = 0xA0A0A0;
    blockedColor = 0xFF0000;
    reservationColor2 = 0xFFA000;
    reservationColor3 = 0x808000;
    reservationColor4 = 0xFFFF00;
    wantedColor = 0x00FF00;
    freeSlotColor = 0x00FFFF;
    moveTargetColor = 0x008080;
    sameTurnPartTargetColor = 0xFF00FF;
    sameTurnPartColor = 0x0000FF;
}
