/*
 * Checks the typed week or date fields. checkDateInput reads the text and classifies it with
 * checkDateFieldText. On an error it shows the matching message and puts the focus back on the
 * field. CheckDateCallback runs this on commit, but not while the close question is up.
 */
#include "ui/datecheck.h"

#include "model/calendar.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/langtexts.h"

int checkDateInput(int panel, int control, std::string &text)
{
    text.clear();
    GetCtrlVal(panel, control, text);
    int month = 0;
    // month is filled in so the wrong-day message can name that month's day count.
    int result = checkDateFieldText(text.c_str(), &month);
    if (result == DATE_OK)
        return 0;
    if (result == DATE_WRONG_WEEK)
        showMessage(ERROR_TITLE, DTU_WRONG_WEEK);
    else if (result == DATE_WRONG_MONTH)
        showMessage(ERROR_TITLE, DTU_WRONG_MONTH);
    else
        showMessage(ERROR_TITLE, formatMessage(DTU_WRONG_DAY, daysInSchoolMonth(month)));
    SetActiveCtrl(panel, control);
    return -1;
}

int weekOfDateInput(const std::string &text)
{
    return weekOfDateFieldText(text.c_str());
}

int CheckDateCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // Left for the close question, the field is not told about yet.
    if (event != EVENT_COMMIT || closeQuestionUp())
        return 0;
    std::string text;
    // The result is not used here, since the message and the refocus already happened inside the
    // check.
    checkDateInput(panel, control, text);
    return 0;
}

void registerDateCheckCallbacks()
{
    REGISTER_CALLBACK(CheckDateCallback);
}
