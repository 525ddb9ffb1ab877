/*
 * Runs a libmicrohttpd daemon on a loopback port and stores what clients send to it. MHD calls
 * Handle repeatedly for one request: the first call parks a heap Request in the per-request state
 * pointer, later calls append body chunks, and the final one copies it into the shared list and
 * queues the answer. Completed then frees the parked object. The daemon's thread writes the list
 * while test threads read it, so both sides take the mutex.
 */
#pragma once

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace oudiro::test {

// A loopback HTTP server that keeps every request byte for byte (method, path, headers in arrival
// order, body) and answers 200 "{}". For checks the stand-in backend's recorder cannot make: it
// rewrites bodies.
class WireRecorder {
public:
    struct Request {
        std::string method;
        std::string path;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        // The match ignores case and the first hit wins. An absent header and one with an empty
        // value both give an empty string; HasHeader tells them apart.
        std::string Header(const std::string& name) const {
            for (const auto& [k, v] : headers)
                if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
            return {};
        }
        bool HasHeader(const std::string& name) const {
            for (const auto& [k, v] : headers)
                if (strcasecmp(k.c_str(), name.c_str()) == 0) return true;
            return false;
        }
    };

    WireRecorder() {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        // Port 0 lets the kernel pick a free port, so recorders can run side by side; the real
        // number is read back after the start.
        addr.sin_port = 0;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        daemon =
            MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD, 0, nullptr, nullptr, &WireRecorder::Handle,
                             this, MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&addr),
                             MHD_OPTION_NOTIFY_COMPLETED, &WireRecorder::Completed, this, MHD_OPTION_END);
        // If the start failed, port stays 0 and BaseUrl points nowhere useful, so check Running
        // first.
        if (daemon) port = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT)->port;
    }
    ~WireRecorder() {
        // Stopping joins the polling thread, so no callback can reach the members once they are
        // being destroyed.
        if (daemon) MHD_stop_daemon(daemon);
    }
    // The daemon holds this object's address for its callbacks, so the recorder must stay where it
    // was built.
    WireRecorder(const WireRecorder&) = delete;
    WireRecorder& operator=(const WireRecorder&) = delete;

    bool Running() const { return daemon != nullptr; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    std::vector<Request> Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }

private:
    static constexpr std::size_t MaxBody = 64 * 1024;

    static MHD_Result CollectHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
        static_cast<Request*>(cls)->headers.emplace_back(key, value ? value : "");
        return MHD_YES;
    }

    static MHD_Result Handle(void* cls, MHD_Connection* connection, const char* url, const char* method,
                             const char*, const char* uploadData, size_t* uploadSize, void** state) {
        auto* self = static_cast<WireRecorder*>(cls);
        // The first call carries the headers but no body yet. Returning without a queued response
        // tells MHD to go on reading.
        if (!*state) {
            auto* request = new Request{method, url, {}, {}};
            MHD_get_connection_values(connection, MHD_HEADER_KIND, &WireRecorder::CollectHeader, request);
            *state = request;
            return MHD_YES;
        }
        auto* request = static_cast<Request*>(*state);
        // Setting the size to zero marks the chunk as consumed; otherwise MHD would present the
        // same bytes again.
        if (*uploadSize) {
            if (request->body.size() + *uploadSize <= MaxBody) request->body.append(uploadData, *uploadSize);
            *uploadSize = 0;
            return MHD_YES;
        }
        {
            // The request is stored before the answer is queued, so a client that has its response
            // will find the request in Requests.
            std::lock_guard lock(self->mutex);
            self->requests.push_back(*request);
        }
        static const char answer[] = "{}";
        MHD_Response* response = MHD_create_response_from_buffer(sizeof answer - 1, const_cast<char*>(answer),
                                                                 MHD_RESPMEM_PERSISTENT);
        MHD_Result result = MHD_queue_response(connection, 200, response);
        // This gives up the local reference; the queued response keeps its own until it is sent.
        MHD_destroy_response(response);
        return result;
    }

    static void Completed(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
        delete static_cast<Request*>(*state);
        *state = nullptr;
    }

    MHD_Daemon* daemon = nullptr;
    unsigned port = 0;
    std::mutex mutex;
    std::vector<Request> requests;
};

}  // namespace oudiro::test
