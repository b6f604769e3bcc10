#pragma once

#include <curl/curl.h>

#include "engine/wait.h"

namespace engine {

// One transfer of an easy handle, performed as curl_easy_perform would while the program's
// events are handled: the run waits for the answer, the windows, menus, tray and hotkey do
// not. Every transfer runs on the program's one multi handle, kept for the program's life
// with its connection cache, driven by socket notifiers and a timer of the event loop on this
// thread. A transfer started while another waits (from a handler run by that wait) runs
// beside it. Without an application object the transfer simply blocks in wait().
class EventTransfer {
public:
    // Starts the transfer of `easy`, whose options are set.
    explicit EventTransfer(CURL* easy);
    // Abandons a transfer that has not ended; its connection is closed.
    ~EventTransfer();
    EventTransfer(const EventTransfer&) = delete;
    EventTransfer& operator=(const EventTransfer&) = delete;

    // Handles events until the transfer has ended or wake() has been called since the last
    // return.
    void wait();
    // Ends the current wait early (from the transfer's callbacks: data to work on).
    void wake() { wait_.End(); }

    bool finished() const { return finished_; }
    // The transfer's result once it has finished.
    CURLcode result() const { return result_; }

    // Called by the multi handle's driver when the transfer has ended.
    void finish(CURLcode result);

private:
    CURL* easy_;
    bool running_ = false;  // on the shared multi handle
    bool finished_ = false;
    CURLcode result_ = CURLE_OK;
    EventWait wait_;
};

}  // namespace engine
