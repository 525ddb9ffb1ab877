#pragma once

// Runs one test of this binary in a second process, for what must outlive the first one (a
// stored token, a cached copy in the data folder).

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace oudiro::test {

// Starts this binary with `--gtest_filter=<filter>` and only `environment` (NAME=value entries),
// and waits for it. Its exit status; -1 when it could not be started or did not exit.
inline int RunTestInSecondProcess(const std::string& filter, const std::vector<std::string>& environment) {
    const std::string filterArg = "--gtest_filter=" + filter;
    std::vector<char*> childEnv;
    for (const auto& entry : environment) childEnv.push_back(const_cast<char*>(entry.c_str()));
    childEnv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        execle("/proc/self/exe", "test_cloud", filterArg.c_str(), nullptr, childEnv.data());
        _exit(127);
    }
    if (child <= 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace oudiro::test
