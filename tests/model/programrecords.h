// A study programme appended to the programme array, for the suites that
// build a year of their own.
#pragma once

#include "model/records.h"

inline void addProgram(int id, const char *name, int years)
{
    StudyProgram &p = studyProgramArray[studyProgramCount++];
    p.id = id;
    setFixedText(p.name, name);
    p.years = years;
}
