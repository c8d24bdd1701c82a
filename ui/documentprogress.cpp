/*
 * Shows a non-modal wait panel while a document is saved or read, driven through the XmlProgress
 * calls. beginSection puts up the section caption, clears the count and chooses a repaint
 * interval. record then repaints the count only every step_ records and at the last one. If the
 * panel failed to load, panel_ stays 0 and both methods skip drawing.
 */
#include "ui/documentprogress.h"

#include <cstring>
#include <string>

#include "panels/sporocilo.h"
#include "platform/userint.h"
#include "ui/langtexts.h"

namespace {

const std::string &textOfKey(const char *key)
{
    static const std::string none;
    for (int i = 0; i < messageKeyCount; ++i)
        if (std::strcmp(messageKeys[i].key, key) == 0)
            return *messageKeys[i].text;
    return none;
}

// Repainting after every record would make saving a full year many times
// slower than writing it; about fifty steps a section are enough to see it move.
constexpr int STEPS_PER_SECTION = 50;

} // namespace

DocumentProgressPanel::DocumentProgressPanel()
{
    int handle = LoadPanel(0, "sporocilo.uir", SPOROCILO);
    if (handle <= 0)
        return;
    panel_ = handle;
    SetCtrlAttribute(panel_, SPOROCILO_STRING, ATTR_TEXT_BGCOLOR, VAL_TRANSPARENT);
    SetCtrlAttribute(panel_, SPOROCILO_STRING_2, ATTR_TEXT_BGCOLOR, VAL_TRANSPARENT);
    DisplayPanel(panel_);
    ProcessDrawEvents();
}

DocumentProgressPanel::~DocumentProgressPanel()
{
    if (panel_ > 0)
        DiscardPanel(panel_);
}

void DocumentProgressPanel::beginSection(const char *captionKey, int total)
{
    // For example, a total of 1000 gives 20, so about fifty repaints; a total of 50 or less gives
    // 1, so every record is shown.
    step_ = total > STEPS_PER_SECTION ? total / STEPS_PER_SECTION : 1;
    if (panel_ <= 0)
        return;
    SetCtrlVal(panel_, SPOROCILO_STRING, textOfKey(captionKey));
    SetCtrlVal(panel_, SPOROCILO_STRING_2, "");
    ProcessDrawEvents();
}

void DocumentProgressPanel::record(int number, int total)
{
    // The number == total clause shows the final count even when it is off the step: with a total
    // of 1030 and a step of 20, record 1030 is still painted.
    if (panel_ <= 0 || (number % step_ != 0 && number != total))
        return;
    SetCtrlVal(panel_, SPOROCILO_STRING_2, std::to_string(number) + " / " + std::to_string(total));
    ProcessDrawEvents();
}

std::string DocumentProgressPanel::noProgrammeName()
{
    return XMH_NO_PROGRAMS;
}
