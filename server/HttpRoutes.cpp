/*
 * Runs one request through the library and keeps the connection only if writing succeeded and
 * neither side is closing.
 */
#include "server/HttpRoutes.h"

namespace ranking {

bool HttpRoutes::serve(httplib::Stream& stream, bool lastOnConnection) {
    bool closedByClient = false;
    const bool written = process_request(stream, lastOnConnection, closedByClient, nullptr);
    return written && !closedByClient && !lastOnConnection;
}

}  // namespace ranking
