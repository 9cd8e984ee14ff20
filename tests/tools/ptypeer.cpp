// The emulated controller as a program of its own, on the machine's time: it opens a pseudo-terminal, writes the path
// of the program's side as its first line, and serves the controller until its input closes (the program that started
// it is gone). A program of its own can run at a real-time priority beside the program, so that it is never the late
// one (scripts/download-stress.sh). At its end it says how late it ever came to its own work: the worst wake-up after a
// wait and the worst answer after its time. Options: --answer-baud N (the only baud its bootloader hears), --echo (the
// line returns every byte the program sends, as a one-wire interface does), --silent-at-sum HEX (the controller takes
// the data of the block in that page and answers nothing from then on).
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "peers/controllercore.h"
#include "peers/ptypair.h"

namespace {

qint64 nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void writeAll(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) done += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR) return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    qint32 answerBaud = 0;
    bool echo = false;
    int silentAtSum = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--echo") == 0) echo = true;
        else if (i + 1 < argc && std::strcmp(argv[i], "--answer-baud") == 0) answerBaud = std::atoi(argv[++i]);
        else if (i + 1 < argc && std::strcmp(argv[i], "--silent-at-sum") == 0)
            silentAtSum = int(std::strtol(argv[++i], nullptr, 16));
    }
    PtyPair pty;
    if (!pty.ok()) return 1;
    std::multimap<qint64, QByteArray> answers;
    ControllerCore core(
        [&answers](const QByteArray& bytes, int delayMs) { answers.emplace(nowMs() + std::max(delayMs, 0), bytes); });
    core.answerBaud = answerBaud;
    core.faults.echo = echo;
    core.faults.silentAtSum = silentAtSum;
    std::printf("%s\n", pty.slavePath().toLocal8Bit().constData());
    std::fflush(stdout);

    qint64 lateWake = 0;
    qint64 lateAnswer = 0;
    for (;;) {
        for (qint64 now = nowMs(); !answers.empty() && answers.begin()->first <= now; now = nowMs()) {
            lateAnswer = std::max(lateAnswer, now - answers.begin()->first);
            writeAll(pty.master(), answers.begin()->second);
            answers.erase(answers.begin());
        }
        const int timeout = answers.empty() ? 100 : int(std::max<qint64>(0, answers.begin()->first - nowMs()));
        pollfd fds[2] = {{pty.master(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        const qint64 before = nowMs();
        const int ready = ::poll(fds, 2, timeout);
        if (ready < 0 && errno != EINTR) break;
        if (ready == 0) lateWake = std::max(lateWake, nowMs() - before - timeout);
        if (fds[1].revents) {
            char buffer[64];
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) break;
        }
        if (fds[0].revents & POLLIN) {
            QByteArray bytes;
            char buffer[4096];
            for (ssize_t n; (n = ::read(pty.master(), buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
            if (!bytes.isEmpty()) core.receive(bytes, nowMs(), pty.baud());
        }
    }
    std::fprintf(stderr, "ptypeer: late %lld ms at worst after a wait, %lld ms at worst with an answer; %d blocks\n",
                 static_cast<long long>(lateWake), static_cast<long long>(lateAnswer), int(core.blocks.size()));
    return 0;
}
