#include "engine/EngineLog.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace oudiro {

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

EngineLog::MessageEvent& EngineLog::OnMessage() {
    static MessageEvent* event = new MessageEvent();  // never destroyed: static destructors may still log
    return *event;
}

void EngineLog::Write(LogType type, const std::string& message, const std::string& stackTrace) {
    auto& event = OnMessage();
    if (event.Empty()) {
        std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), message.c_str());
        if (!stackTrace.empty()) std::fprintf(stderr, "%s\n", stackTrace.c_str());
        return;
    }
    try {
        event.Invoke(message, stackTrace, type);
    } catch (const std::exception& e) {
        // A failing log writer cannot report through the log; it must not fail the code that logged.
        std::fprintf(stderr, "[Exception] log subscriber failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "[Exception] log subscriber failed\n");
    }
}

void EngineLog::Exception(const std::exception& e) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
    Write(LogType::Exception, e.what(),
          std::string("exception type: ") + (status == 0 && name ? name.get() : typeid(e).name()));
}

void EngineLog::CurrentException() {
    try {
        throw;
    } catch (const std::exception& e) {
        Exception(e);
    } catch (...) {
        Write(LogType::Exception, "unknown exception");
    }
}

}  // namespace oudiro
