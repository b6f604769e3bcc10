#pragma once

#include <curl/curl.h>

namespace engine {

// Performs the transfer of `easy` as curl_easy_perform would, and gives its result, while
// the program's events are handled: the run waits for the answer, the windows, menus, tray
// and hotkey do not. libcurl's multi interface drives the transfer from a local event loop,
// on this thread, so a request made while another waits runs a loop of its own. Without an
// application object (or a multi handle) the transfer simply blocks.
CURLcode PerformHandlingEvents(CURL* easy);

}  // namespace engine
