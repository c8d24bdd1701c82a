// Start and end of the data model's lifetime: the record arrays, the lessons
// and the course map.
#pragma once

// Allocates every record array at its capacity with every slot at its
// defaults, sets every count to 0, creates the course map and prepares the
// room-property list. Called once at start, before a document is read; a
// second call first releases what the first allocated (tests rely on this).
void allocDataModel();
// Frees all courses and every array. Safe to call when nothing is allocated.
void freeDataModel();
// Ids handed out or deleted while a year is edited stay reserved in that
// year only: the year that replaces it (New, Open, start-up) hands out ids
// from its own largest ones. Clears every such mark of the model; the
// course map's count starts again from the largest course id it holds.
void forgetIdsIssued();
