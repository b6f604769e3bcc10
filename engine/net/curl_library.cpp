/*
 * Loads libcurl on the first call to Curl() and fills a CurlApi with its entry points looked up by
 * name, then runs its global initialisation once. The outcome, a table or null, is kept in a
 * function-local static, so every later call returns the same pointer without loading the library
 * again.
 */
#include "engine/net/curl_library.h"

#include <dlfcn.h>

namespace engine {
namespace {

// Casts dlsym's result to the member's function-pointer type; false when the library has no such
// symbol.
template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace

const CurlApi* Curl() {
    // The lambda runs once, even with several threads. A failure is kept as null too, so no later
    // call tries to load the library again.
    static const CurlApi* const api = []() -> const CurlApi* {
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        // Static, so the pointer returned outlives the lambda.
        static CurlApi loaded;
        // The && chain stops at the first missing symbol, and the table is then never handed out.
        const bool complete =
            Resolve(library, "curl_global_init", loaded.global_init) &&
            Resolve(library, "curl_easy_init", loaded.easy_init) &&
            Resolve(library, "curl_easy_setopt", loaded.easy_setopt) &&
            Resolve(library, "curl_easy_getinfo", loaded.easy_getinfo) &&
            Resolve(library, "curl_easy_perform", loaded.easy_perform) &&
            Resolve(library, "curl_easy_cleanup", loaded.easy_cleanup) &&
            Resolve(library, "curl_easy_strerror", loaded.easy_strerror) &&
            Resolve(library, "curl_slist_append", loaded.slist_append) &&
            Resolve(library, "curl_slist_free_all", loaded.slist_free_all) &&
            Resolve(library, "curl_multi_init", loaded.multi_init) &&
            Resolve(library, "curl_multi_setopt", loaded.multi_setopt) &&
            Resolve(library, "curl_multi_add_handle", loaded.multi_add_handle) &&
            Resolve(library, "curl_multi_remove_handle", loaded.multi_remove_handle) &&
            Resolve(library, "curl_multi_socket_action", loaded.multi_socket_action) &&
            Resolve(library, "curl_multi_info_read", loaded.multi_info_read) &&
            Resolve(library, "curl_multi_cleanup", loaded.multi_cleanup);
        // global_init runs only after every symbol has been resolved, and only once.
        if (!complete || loaded.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return nullptr;
        return &loaded;
    }();
    return api;
}

}  // namespace engine
