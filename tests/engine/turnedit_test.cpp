// The turn editor's model: groups a turn part may teach, adding, deleting
// and moving turn parts, and the tutor check before a move.
#include "course_fixture.h"

#include "engine/turnedit.h"

using namespace coursetest;

class TurnEdit : public CourseYear {
public:
    void SetUp() override
    {
        CourseYear::SetUp();
        ASSERT_EQ(beginEditCourse(course1), 0);
        turnA = editedTurnPart(tpA1->id)->turn;
        turnB = editedTurnPart(tpB1->id)->turn;
        ASSERT_EQ(beginTurnEdit(turnA, &nextTurnPartId, &deletedTurnPartIds), 0);
    }
    void TearDown() override
    {
        endTurnEdit();
        CourseYear::TearDown();
    }
    static std::vector<int> idsOf(const Turn *turn)
    {
        std::vector<int> ids;
        for (int k = 0; k < turn->turnParts.count; ++k)
            ids.push_back(static_cast<TurnPart *>(GetElementByIndex(&turn->turnParts, k))->id);
        return ids;
    }
    static std::vector<int> groupsOf(const TurnPart *tp)
    {
        return std::vector<int>(tp->groups.items, tp->groups.items + tp->groups.count);
    }

    Turn *turnA = nullptr;
    Turn *turnB = nullptr;
};

TEST_F(TurnEdit, SelectableGroups)
{
    // Turn A: A1 {1}, A2 {2}; turn B: B1 {3}. Group 3 is of a branch the
    // course does not list, and is also taught by turn B.
    selectedTurnPartId = tpA1->id;
    EXPECT_EQ(isGroupSelectable(&groupArray[0]), 1);
    EXPECT_EQ(isGroupSelectable(&groupArray[1]), 0) << "taught by the other turn part";
    EXPECT_EQ(isGroupSelectable(&groupArray[2]), 0);
    selectedTurnPartId = tpA2->id;
    EXPECT_EQ(isGroupSelectable(&groupArray[0]), 0);
    EXPECT_EQ(isGroupSelectable(&groupArray[1]), 1);

    // A group of a listed branch that turn B teaches is never offered to A.
    groupArray[2].branch_id = BRANCH_1;
    EXPECT_EQ(isGroupSelectable(&groupArray[2]), 0);
    EXPECT_EQ(isGroupUsedInOtherTurn(turnA->coursePart, turnA->id, GROUP_3), 1);
    EXPECT_EQ(isGroupUsedInOtherTurn(turnA->coursePart, turnB->id, GROUP_3), 0);
}

TEST_F(TurnEdit, GroupsOfTheChosenTurnPart)
{
    selectedTurnPartId = tpA1->id;
    EXPECT_EQ(selectGroupForTurnPart(GROUP_2), 0);
    EXPECT_EQ(groupsOf(getEditedTurnPart(tpA1->id)), (std::vector<int>{GROUP_1, GROUP_2}));
    EXPECT_EQ(deselectGroupFromTurnPart(GROUP_1), 0);
    EXPECT_EQ(groupsOf(getEditedTurnPart(tpA1->id)), std::vector<int>{GROUP_2});
    EXPECT_EQ(deselectAllGroupsFromTurnPart(), 0);
    EXPECT_TRUE(groupsOf(getEditedTurnPart(tpA1->id)).empty());
    // Nothing reached the working copy before confirm.
    EXPECT_EQ(groupsOf(editedTurnPart(tpA1->id)), std::vector<int>{GROUP_1});
    selectedTurnPartId = -1;
    EXPECT_EQ(selectGroupForTurnPart(GROUP_2), -1);
}

TEST_F(TurnEdit, QuitDropsEveryChange)
{
    selectedTurnPartId = tpA1->id;
    setTurnPartDisplayName("Lab");
    ASSERT_EQ(deleteEditedTurnPart(tpA2->id), 0);
    ASSERT_NE(addEditedTurnPart(), nullptr);
    endTurnEdit();
    EXPECT_EQ(idsOf(turnA), (std::vector<int>{tpA1->id, tpA2->id}));
    EXPECT_FALSE(editedTurnPart(tpA1->id)->display_name.has_value());
    EXPECT_EQ(deletedTurnPartIds.count, 0);
}

TEST_F(TurnEdit, ConfirmWritesBackAndListsDeletedParts)
{
    TurnPart *added = addEditedTurnPart();
    ASSERT_NE(added, nullptr);
    int addedId = added->id;
    ASSERT_EQ(deleteEditedTurnPart(tpA2->id), 0);
    ASSERT_EQ(deleteEditedTurnPart(tpA2->id), -1);
    selectedTurnPartId = tpA1->id;
    EXPECT_EQ(setTurnPartDisplayName("Old"), 0);
    EXPECT_EQ(setTurnPartDisplayName(""), 0);  // cleared: the group names show
    EXPECT_FALSE(getEditedTurnPart(tpA1->id)->display_name.has_value());
    EXPECT_EQ(setTurnPartDisplayName("Lab"), 0);
    confirmTurnEdit();
    EXPECT_EQ(idsOf(turnA), (std::vector<int>{tpA1->id, addedId}));
    EXPECT_EQ(editedTurnPart(tpA1->id)->display_name.value_or(""), "Lab");
    ASSERT_EQ(deletedTurnPartIds.count, 1);
    EXPECT_EQ(deletedTurnPartIds.items[0], tpA2->id);
}

TEST_F(TurnEdit, AMovedTurnPartArrivesAsEdited)
{
    // Edited, then moved: the edits go with it.
    selectedTurnPartId = tpA2->id;
    selectGroupForTurnPart(GROUP_1);
    setTurnPartDisplayName("Evening");
    setTurnPartCustomStudents(1);
    setTurnPartActualStudents(25);
    ASSERT_EQ(moveEditedTurnPart(tpA2->id, turnB->id), 0);
    EXPECT_EQ(getEditedTurnPart(tpA2->id), nullptr);
    // Added while the editor is open, then moved: it has no source, and arrives.
    TurnPart *added = addEditedTurnPart();
    ASSERT_NE(added, nullptr);
    int addedId = added->id;
    ASSERT_EQ(moveEditedTurnPart(addedId, turnB->id), 0);
    EXPECT_EQ(moveEditedTurnPart(tpA1->id, turnA->id), -1) << "not into its own turn";
    EXPECT_EQ(moveEditedTurnPart(tpA1->id, 9999), -1);

    confirmTurnEdit();
    EXPECT_EQ(idsOf(turnA), std::vector<int>{tpA1->id});
    EXPECT_EQ(idsOf(turnB), (std::vector<int>{tpB1->id, tpA2->id, addedId}));
    const TurnPart *moved = editedTurnPart(tpA2->id);
    EXPECT_EQ(moved->turn, turnB);
    EXPECT_EQ(groupsOf(moved), (std::vector<int>{GROUP_2, GROUP_1}));
    EXPECT_EQ(moved->display_name.value_or(""), "Evening");
    EXPECT_EQ(moved->use_cust_stud_num, 1);
    EXPECT_EQ(moved->actual_students, 25);
    EXPECT_EQ(deletedTurnPartIds.count, 0) << "a moved turn part keeps its lessons";
}

TEST_F(TurnEdit, ATurnPartOnItsWayCountsForItsNewTurn)
{
    ASSERT_EQ(moveEditedTurnPart(tpA2->id, turnB->id), 0);
    selectedTurnPartId = tpA1->id;
    EXPECT_EQ(isGroupSelectable(&groupArray[1]), 0);
}

TEST_F(TurnEdit, TutorCheckBeforeAMove)
{
    // Turn part A1 teaches on Tuesday, units 4 and 5, in weeks 3 to 10.
    addLesson(tpA1, ROOM_A, 1, 4, 2, 3, 10);
    IntList tutors = NewIntList(1, 1);
    AddToIntList(&tutors, TUTOR_2);
    EXPECT_EQ(canMoveTurnPartToTurn(tpA1->id, &tutors), 1);
    EXPECT_EQ(canMoveTurnPartToTurn(tpA2->id, &tutors), 1) << "no lessons, no question";

    // The target shares tutor 1 with turn A: its own lesson is no clash.
    IntList shared = NewIntList(1, 1);
    AddToIntList(&shared, TUTOR_1);
    EXPECT_EQ(canMoveTurnPartToTurn(tpA1->id, &shared), 1);

    // Tutor 2 blocked at that time.
    block(&tutorArray[1].reservations, 5, 6, 1, 5, 5, 1);
    EXPECT_EQ(canMoveTurnPartToTurn(tpA1->id, &tutors), 0);
    clearPeriodGridList(&tutorArray[1].reservations);
    // Tutor 2 teaching turn B at an overlapping time.
    addLesson(tpB1, ROOM_B, 1, 5, 2, 10, 12);
    EXPECT_EQ(canMoveTurnPartToTurn(tpA1->id, &tutors), 0);
    // Tutor 1's other turn part (A2) at that time does clash with tutor 1.
    addLesson(tpA2, ROOM_B, 1, 4, 2, 4, 4);
    EXPECT_EQ(canMoveTurnPartToTurn(tpA1->id, &shared), 0);
    DiscardIntList(&tutors);
    DiscardIntList(&shared);
}

TEST_F(TurnEdit, OtherTurnsOfThePart)
{
    std::vector<const Turn *> others = otherTurnsOfPart();
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0], turnB);
    EXPECT_EQ(getTurnOfCoursePart(turnA->coursePart, turnB->id), turnB);
    EXPECT_EQ(getTurnOfCoursePart(turnA->coursePart, 9999), nullptr);
}
