#include "ui/selector.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "model/coursetree.h"
#include "model/map.h"
#include "model/records.h"
#include "model/zmo.h"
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

// What a ring is to hold, in order, and which item it is to show unless the
// record names another.
struct RingContent {
    struct Item {
        std::string label;
        int value;
    };
    std::vector<Item> items;
    // A refill leaves the ring on the item it was given first.
    int firstIndex = 0;

    void add(std::string label, int value) { items.push_back({std::move(label), value}); }
    // Puts the items in collation order (equal labels keep the order they
    // were added in), as inserting each at its sorted place does, and keeps
    // track of the first one added.
    void sortByLabel()
    {
        if (items.empty())
            return;
        const Item first = items.front();
        std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
            return zmoStrCmp(a.label.c_str(), b.label.c_str()) < 0;
        });
        for (size_t i = 0; i < items.size(); i++)
            if (items[i].value == first.value && items[i].label == first.label) {
                firstIndex = static_cast<int>(i);
                break;
            }
    }
    void addOnTop(std::string label, int value)
    {
        const bool wasEmpty = items.empty();
        items.insert(items.begin(), {std::move(label), value});
        if (!wasEmpty)
            firstIndex++;
    }
};

bool ringHolds(int panel, int list, const RingContent &content)
{
    int count = 0;
    if (GetNumListItems(panel, list, count) < 0 || count != static_cast<int>(content.items.size()))
        return false;
    std::string label;
    for (int i = 0; i < count; i++) {
        int value = 0;
        if (GetValueFromIndex(panel, list, i, value) < 0 || value != content.items[i].value)
            return false;
        if (GetLabelFromIndex(panel, list, i, label) < 0 || label != content.items[i].label)
            return false;
    }
    return true;
}

// Gives the ring its content and shows the item with the value, or the
// item a refill leaves it on when no item holds the value. The main window
// rebinds its rings on every redraw, mostly to the same items: a ring that
// holds them already is left as it is, which looks exactly like a refill.
void showRing(int panel, int list, const RingContent &content, int value)
{
    if (!ringHolds(panel, list, content)) {
        ClearListCtrl(panel, list);
        for (const RingContent::Item &item : content.items)
            InsertListItem(panel, list, -1, item.label, item.value);
    }
    if (content.items.empty())
        return;
    SetCtrlIndex(panel, list, content.firstIndex);
    SetCtrlVal(panel, list, value);
}

void fillProgramList(const FilterBinding &b)
{
    RingContent ring;
    ring.add(SEL_PROGRAMS_ALL, 0);
    // Entry 0 is the no-programme entry; "all programmes" stands in for it.
    for (int i = 1; i < studyProgramCount; i++)
        ring.add(studyProgramArray[i].name, studyProgramArray[i].id);
    showRing(b.panel, b.lists[FILTER_STEP_PROGRAM], ring, b.filter->programId);
}

void fillYearList(const FilterBinding &b)
{
    RingContent ring;
    int years = filterYearCount(b.filter->programId);
    for (int year = 1; year <= years; year++)
        ring.add(formatMessage("%d. %s", year, SEL_YEAR), year);
    showRing(b.panel, b.lists[FILTER_STEP_YEAR], ring, b.filter->year);
}

void fillBranchList(const FilterBinding &b)
{
    RingContent ring;
    for (int i = 0; i < branchCount; i++) {
        if (filterBranchMatches(b.filter, &branchArray[i]))
            ring.add(branchArray[i].name, branchArray[i].id);
    }
    ring.sortByLabel();
    ring.addOnTop(SEL_BRANCHES_ALL, 0);
    showRing(b.panel, b.lists[FILTER_STEP_BRANCH], ring, b.filter->branchId);
}

void fillGroupList(const FilterBinding &b)
{
    RingContent ring;
    for (int i = 0; i < groupCount; i++) {
        if (filterGroupMatches(b.filter, &groupArray[i]))
            ring.add(groupArray[i].name, groupArray[i].id);
    }
    ring.sortByLabel();
    // The groups' all entry has the same text as the branches' one.
    ring.addOnTop(SEL_BRANCHES_ALL, 0);
    if (b.filter->groupId == -1)
        b.filter->groupId = 0;
    showRing(b.panel, b.lists[FILTER_STEP_GROUP], ring, b.filter->groupId);
}

// A course, student or group ring without an all entry: an unset choice
// becomes the first item, an empty ring leaves the record as it is.
void showChoosingFirstWhenUnset(const FilterBinding &b, int list, RingContent &ring, int *value)
{
    ring.sortByLabel();
    if (!ring.items.empty() && *value == -1)
        *value = ring.items.front().value;
    showRing(b.panel, list, ring, *value);
}

void fillCourseList(const FilterBinding &b)
{
    RingContent ring;
    for (int i = 0; i < courseMap.count; i++) {
        const Course *course = static_cast<const Course *>(GetElementByIndex(&courseMap, i));
        if (filterCourseMatches(b.filter, course))
            ring.add(course->name.value_or(std::string()), course->id);
    }
    showChoosingFirstWhenUnset(b, b.lists[FILTER_STEP_COURSE], ring, &b.filter->courseId);
}

void fillStudentList(const FilterBinding &b)
{
    RingContent ring;
    for (int i = 0; i < studentCount; i++) {
        const Student *student = &studentArray[i];
        if (filterStudentMatches(b.filter, student))
            ring.add(formatStudentLabel(student, 1, 0, 0, 0), student->id);
    }
    showChoosingFirstWhenUnset(b, b.lists[FILTER_STEP_STUDENT], ring, &b.filter->studentId);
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
