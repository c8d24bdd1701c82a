// The window shown while the program exchanges data with a database: what is
// being done, how far it has got, and a Stop button. It is the watcher of
// runDbExchange (storage/dbworker.h): the exchange runs on its own thread,
// and this window paints and serves its button on the window's thread.
#pragma once

#include "storage/dbworker.h"

class DbExchangePanel : public DbExchangeWatcher {
public:
    // Loads "dbprogress.uir" and shows it as a modal popup with
    // `captionKey`'s text until the exchange names its first section. A
    // panel that cannot be loaded shows nothing; the exchange still runs.
    explicit DbExchangePanel(const char *captionKey);
    ~DbExchangePanel() override;
    DbExchangePanel(const DbExchangePanel &) = delete;
    DbExchangePanel &operator=(const DbExchangePanel &) = delete;

    bool poll(const DbExchangeState &state) override;

    int panel() const { return panel_; }

private:
    int panel_ = 0;
    std::string shownCaption_, shownCount_;
};

// Stop: asks the running exchange to end (its next poll sees it).
int DbStopCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
void registerDbProgressCallbacks();
