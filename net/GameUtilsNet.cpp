// GameUtils' transport to the ranking server, over the engine's HTTP client.
#include "data/GameUtils.h"

#include "net/NetDataMgr.h"

namespace {

float s_servicerTimeout = 10.0f;

}  // namespace

void GameUtils::setServicerTimeout(float seconds) {
    // Zero, negative and NaN values fail this test and leave the previous timeout in force.
    if (seconds > 0) s_servicerTimeout = seconds;
}

float GameUtils::getServicerTimeout() {
    return s_servicerTimeout;
}

tern::HttpRequest* GameUtils::newServicerRequest(tern::HttpRequest::Type type, const std::string& url,
                                                 const std::string& body, const std::string& tag) {
    tern::HttpRequest* request = tern::HttpRequest::create();
    request->setUrl(url);
    request->setRequestType(type);
    request->setTag(tag);
    request->setTimeout(s_servicerTimeout);
    // The ranking client keeps no larger reply, so the transport reads no more of one.
    request->setMaxReplyBytes(NetDataMgr::kMaxReplyBytes);
    if (type == tern::HttpRequest::Type::Post) {
        request->setRequestData(body);
        request->setHeaders({"Content-Type: application/json"});
    }
    return request;
}
