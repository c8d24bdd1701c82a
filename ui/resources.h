// The colours of the grids, legends and lists. They are the only colours the
// program paints with, held in globals so that every screen agrees; the
// platform's VAL_TRANSPARENT means no colour. initColors sets them before
// any panel is loaded.
#pragma once

extern int selectionTextColor;          // background of the language-loaded panels and of the selection lists
extern int fullyScheduledColor;         // rows of fully scheduled courses and turn parts, and their swatches
extern int fullyScheduledSelectedColor; // a fully scheduled row shown selected
extern int occupiedColor;               // a grid cell covered by one lesson
extern int overOccupiedColor;           // a grid cell covered by more than one lesson
extern int blockedColor;                // week-grid code 1
extern int reservationColor2;           // week-grid code 2
extern int reservationColor3;           // week-grid code 3
extern int reservationColor4;           // week-grid code 4
extern int wantedColor;                 // week-grid code 5
extern int freeSlotColor;               // free start cells in move and swap mode
extern int moveTargetColor;             // a lesson of another turn part that can take part in a move or swap
extern int sameTurnPartTargetColor;     // such a lesson of the moved lesson's turn part
extern int sameTurnPartColor;           // a lesson of the moved lesson's turn part that cannot take part

void initColors();
