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
