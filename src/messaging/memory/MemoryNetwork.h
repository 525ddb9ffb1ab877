#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace oudiro {

// One in-memory connection: two queues of events, one per direction. Nothing is delivered at
// once: each end takes its events when it is polled, as the real transports do.
struct MemoryConnection {
    enum class EventKind { Accepted, Refused, Data, Closed };
    struct Event {
        EventKind kind;
        std::vector<uint8_t> bytes;
    };

    int32_t id = 0;
    std::string clientAddress;
    std::deque<Event> toClient;
    std::deque<Event> toServer;
    bool clientClosed = false;  // the client end has closed (or reported the close)
    bool serverClosed = false;  // the server end has closed (or reported the close)

    bool IsOpen() const { return !clientClosed && !serverClosed; }
    // Either end closing tells both ends, once.
    void CloseFromClient();
    void CloseFromServer();
};

// Takes new connections on a port of a MemoryNetwork.
class IMemoryListener {
public:
    virtual ~IMemoryListener() = default;
    virtual void Accept(std::shared_ptr<MemoryConnection> connection) = 0;
};

// A loopback network for tests, tools and fuzzing: servers listen on port numbers, clients
// connect to "host:port" (any host name reaches the port). Main thread only.
class MemoryNetwork {
public:
    bool Listen(int port, IMemoryListener& listener);
    void StopListening(int port, const IMemoryListener& listener);
    bool IsListening(int port) const { return listeners.count(port) != 0; }

    // A connection whose answer (Accepted or Refused) the client reads at its next poll.
    std::shared_ptr<MemoryConnection> Connect(const std::string& host, int port);

private:
    std::map<int, IMemoryListener*> listeners;
    int32_t nextConnectionId = 0;
};

}  // namespace oudiro
