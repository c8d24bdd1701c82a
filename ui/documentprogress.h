// The small "please wait" window shown while a document is saved or read:
// which section is being handled and how far it has got.
#pragma once

#include "storage/xmlprogress.h"

class DocumentProgressPanel : public XmlProgress {
public:
    // Loads and shows the panel. A panel that cannot be loaded only means
    // nothing is shown: the save or load itself goes on.
    DocumentProgressPanel();
    ~DocumentProgressPanel() override;
    DocumentProgressPanel(const DocumentProgressPanel &) = delete;
    DocumentProgressPanel &operator=(const DocumentProgressPanel &) = delete;

    void beginSection(const char *captionKey, int total) override;
    void record(int number, int total) override;
    std::string noProgrammeName() override;

    // The panel's handle, 0 when it could not be loaded (for the tests).
    int panel() const { return panel_; }

private:
    int panel_ = 0;
    int step_ = 1;
};
