#pragma once
// Helpers for the ranking client's tests: a log recorder, replies made by hand, and a receiver whose
// handler follows the reply contract of the game's screens.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/network/HttpResponse.h"
#include "net/NetDataMgr.h"
#include "tests/support/LogCapture.h"

namespace nettest {

// Records every log line, debug ones too, from construction to destruction.
class LogRecorder : public testsupport::LogCapture {
public:
    LogRecorder() : LogCapture(tern::LogLevel::Debug) {}
};

// A reply as the HTTP client would deliver it.
inline tern::RefPtr<tern::HttpResponse> makeReply(const std::string& body, bool succeed = true,
                                                  long code = 200, const std::string& error = "",
                                                  tern::HttpRequest::Type type = tern::HttpRequest::Type::Get,
                                                  const std::string& tag = "") {
    tern::HttpRequest* request = tern::HttpRequest::create();
    request->setRequestType(type);
    request->setTag(tag);
    tern::RefPtr<tern::HttpResponse> reply(tern::createObject<tern::HttpResponse>(request));
    reply->setSucceed(succeed);
    reply->setResponseCode(code);
    reply->setResponseData(body);
    reply->setErrorBuffer(error);
    return reply;
}

// A reply handler like the hub's: checks the reply, then lets NetDataMgr store it.
class Receiver : public tern::Ref {
public:
    static Receiver* create(std::function<void(tern::HttpResponse*)> save) {
        Receiver* receiver = tern::createObject<Receiver>();
        receiver->save_ = std::move(save);
        return receiver;
    }
    bool init() { return true; }

    void onReply(tern::HttpClient*, tern::HttpResponse* reply) {
        ++replies;
        if (!NetDataMgr::checkReply(reply)) return;
        succeeded = true;
        if (save_) save_(reply);
    }

    // Runs frames until the reply arrived; false if none came within the wait.
    bool waitForReply(double seconds = 15) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (replies == 0 && std::chrono::steady_clock::now() < deadline)
            tern::Director::getInstance()->mainLoop(1.0f / 60.0f);
        return replies > 0;
    }

    int replies = 0;
    bool succeeded = false;

private:
    std::function<void(tern::HttpResponse*)> save_;
};

}  // namespace nettest
