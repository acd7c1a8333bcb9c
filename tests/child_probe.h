// Runs a probe in a child process and gives back the text it returns, so that a probe
// that blocks, crashes or changes the process (its user, its session) cannot take the
// test with it: "blocked" when it did not finish within 5 s, "child failed" when the
// child's set-up or the probe itself failed.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

// prepare runs first in the child; false ends the child as failed.
inline std::string ProbeInChild(const std::function<bool()>& prepare, const std::function<std::string()>& probe) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        alarm(5);
        if (!prepare()) _exit(3);
        const std::string text = probe();
        (void)!write(out[1], text.data(), text.size());
        _exit(0);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return "blocked";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
    return text;
}
