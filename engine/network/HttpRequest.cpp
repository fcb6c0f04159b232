/*
 * Hands over the reply once, moving callback and target into locals first so that the handler may
 * set a new callback on the same request.
 */
#include "engine/network/HttpRequest.h"

namespace tern {

void HttpRequest::deliver(HttpClient* client, HttpResponse* response) {
    Callback callback = std::move(callback_);
    RefPtr<Ref> keepAlive = std::move(target_);
    callback_ = nullptr;
    if (callback) callback(client, response);
}

}  // namespace tern
