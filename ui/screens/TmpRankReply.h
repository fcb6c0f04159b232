#pragma once
// The reply to the revive offer's question, which place the run's score would reach on the week's
// board: a good reply puts the place into the open revive offer; a failed one leaves the offer as it is.
// Each request holds its own receiver until the reply has been handled.

#include "engine/base/Ref.h"

namespace tern {
class HttpClient;
class HttpResponse;
}  // namespace tern

class TmpRankReply : public tern::Ref {
public:
    static TmpRankReply* create() { return tern::createObject<TmpRankReply>(); }
    bool init() { return true; }
    // Asks the server for the place of `score`.
    static void request(int score);
    void onPostTmpSortCallback(tern::HttpClient* client, tern::HttpResponse* reply);
};
