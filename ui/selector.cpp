#include "ui/selector.h"

#include <string>
#include <vector>

#include "model/coursetree.h"
#include "model/map.h"
#include "model/records.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/guitools.h"
#include "ui/langtexts.h"

namespace {

struct FilterBinding {
    SelectionFilter *filter;
    int panel;
    int lists[FILTER_STEP_COUNT];  // control per step, -1 when the panel lacks it
};

// One binding per panel, in the order the panels were first bound.
std::vector<FilterBinding> bindings;
int lastBoundPanel = 0;

FilterBinding *findBinding(int panel)
{
    for (FilterBinding &binding : bindings) {
        if (binding.panel == panel)
            return &binding;
    }
    return nullptr;
}

void fillProgramList(const FilterBinding &b)
{
    int list = b.lists[FILTER_STEP_PROGRAM];
    ClearListCtrl(b.panel, list);
    InsertListItem(b.panel, list, -1, SEL_PROGRAMS_ALL, 0);
    // Entry 0 is the no-programme entry; "all programmes" stands in for it.
    for (int i = 1; i < studyProgramCount; i++)
        InsertListItem(b.panel, list, -1, studyProgramArray[i].name, studyProgramArray[i].id);
    SetCtrlVal(b.panel, list, b.filter->programId);
}

void fillYearList(const FilterBinding &b)
{
    int list = b.lists[FILTER_STEP_YEAR];
    ClearListCtrl(b.panel, list);
    int years = filterYearCount(b.filter->programId);
    for (int year = 1; year <= years; year++)
        InsertListItem(b.panel, list, -1, formatMessage("%d. %s", year, SEL_YEAR), year);
    SetCtrlVal(b.panel, list, b.filter->year);
}

void fillBranchList(const FilterBinding &b)
{
    int list = b.lists[FILTER_STEP_BRANCH];
    ClearListCtrl(b.panel, list);
    for (int i = 0; i < branchCount; i++) {
        if (filterBranchMatches(b.filter, &branchArray[i]))
            zmoInsertListItem(b.panel, list, branchArray[i].name, branchArray[i].id);
    }
    InsertListItem(b.panel, list, 0, SEL_BRANCHES_ALL, 0);
    SetCtrlVal(b.panel, list, b.filter->branchId);
}

void fillGroupList(const FilterBinding &b)
{
    int list = b.lists[FILTER_STEP_GROUP];
    ClearListCtrl(b.panel, list);
    for (int i = 0; i < groupCount; i++) {
        if (filterGroupMatches(b.filter, &groupArray[i]))
            zmoInsertListItem(b.panel, list, groupArray[i].name, groupArray[i].id);
    }
    // The groups' all entry has the same text as the branches' one.
    InsertListItem(b.panel, list, 0, SEL_BRANCHES_ALL, 0);
    if (b.filter->groupId == -1)
        b.filter->groupId = 0;
    SetCtrlVal(b.panel, list, b.filter->groupId);
}

// A course, student or group ring without an all entry: an unset choice
// becomes the first item, an empty ring leaves the record as it is.
void chooseFirstWhenUnset(const FilterBinding &b, int list, int *value)
{
    int count = 0;
    GetNumListItems(b.panel, list, count);
    if (count < 1)
        return;
    if (*value == -1)
        GetValueFromIndex(b.panel, list, 0, *value);
    SetCtrlVal(b.panel, list, *value);
}

void fillCourseList(const FilterBinding &b)
{
    int list = b.lists[FILTER_STEP_COURSE];
    ClearListCtrl(b.panel, list);
    for (int i = 0; i < courseMap.count; i++) {
        const Course *course = static_cast<const Course *>(GetElementByIndex(&courseMap, i));
        if (filterCourseMatches(b.filter, course))
            zmoInsertListItem(b.panel, list, course->name.value_or(std::string()), course->id);
    }
    chooseFirstWhenUnset(b, list, &b.filter->courseId);
}

void fillStudentList(const FilterBinding &b)
{
    int list = b.lists[FILTER_STEP_STUDENT];
    ClearListCtrl(b.panel, list);
    for (int i = 0; i < studentCount; i++) {
        const Student *student = &studentArray[i];
        if (filterStudentMatches(b.filter, student))
            zmoInsertListItem(b.panel, list, formatStudentLabel(student, 1, 0, 0, 0), student->id);
    }
    chooseFirstWhenUnset(b, list, &b.filter->studentId);
}

// Drops the bindings of panels that have been discarded since, so the
// table never grows with every dialog opened and closed.
void forgetDiscardedPanels()
{
    for (auto it = bindings.begin(); it != bindings.end();) {
        int visible = 0;
        if (GetPanelAttribute(it->panel, ATTR_VISIBLE, visible) == UIE_BAD_HANDLE)
            it = bindings.erase(it);
        else
            ++it;
    }
}

void refreshBinding(const FilterBinding &b)
{
    using Fill = void (*)(const FilterBinding &);
    static const Fill fills[FILTER_STEP_COUNT] = {fillProgramList, fillYearList,   fillBranchList,
                                                  fillGroupList,   fillCourseList, fillStudentList};
    for (int step = 0; step < FILTER_STEP_COUNT; step++) {
        if (b.lists[step] != -1)
            fills[step](b);
    }
    ProcessDrawEvents();
}

}  // namespace

void bindSelectionFilter(SelectionFilter *filter, int panel, int programList, int yearList, int branchList,
                         int groupList, int courseList, int studentList)
{
    if (filter == nullptr)
        return;
    forgetDiscardedPanels();
    FilterBinding binding = {filter, panel, {programList, yearList, branchList, groupList, courseList, studentList}};
    FilterBinding *existing = findBinding(panel);
    if (existing != nullptr)
        *existing = binding;
    else
        bindings.push_back(binding);
    lastBoundPanel = panel;
    refreshBinding(binding);
}

void unbindSelectionFilter(int panel)
{
    for (auto it = bindings.begin(); it != bindings.end(); ++it) {
        if (it->panel == panel) {
            bindings.erase(it);
            break;
        }
    }
    if (lastBoundPanel == panel)
        lastBoundPanel = bindings.empty() ? 0 : bindings.back().panel;
}

int isSelectionFilterBound(int panel)
{
    return findBinding(panel) != nullptr ? 1 : 0;
}

void refreshSelectionFilter(int panel)
{
    const FilterBinding *binding = findBinding(panel);
    if (binding == nullptr)
        return;
    // A copy: nothing a refill does may invalidate what it works on.
    FilterBinding copy = *binding;
    refreshBinding(copy);
}

void refreshSelectionFilter()
{
    refreshSelectionFilter(lastBoundPanel);
}

int selectionFilterChanged(int panel, int control)
{
    const FilterBinding *found = findBinding(panel);
    if (found == nullptr)
        return -1;
    FilterBinding binding = *found;
    int step = 0;
    while (step < FILTER_STEP_COUNT && (binding.lists[step] == -1 || binding.lists[step] != control))
        step++;
    if (step == FILTER_STEP_COUNT)
        return 0;
    int value = 0;
    // An empty ring has no value to read; nothing changed then.
    if (GetCtrlVal(panel, control, value) < 0)
        return 0;
    if (applySelectionFilterChange(binding.filter, step, value))
        refreshBinding(binding);
    return 0;
}

int countFilterBranches(int panel)
{
    const FilterBinding *binding = findBinding(panel);
    if (binding == nullptr || binding->lists[FILTER_STEP_BRANCH] == -1)
        return 0;
    int count = 0;
    if (GetNumListItems(panel, binding->lists[FILTER_STEP_BRANCH], count) < 0)
        return 0;
    return count;
}

int countFilterBranches()
{
    return countFilterBranches(lastBoundPanel);
}
