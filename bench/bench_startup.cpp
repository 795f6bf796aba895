// Start-up as a user sees it: from the exec of a program to its first window mapped on an X
// server, the installed program against an empty Qt window. The bench starts its own Xvfb, copies
// the program with the files the installation puts beside it into a temporary folder, and watches
// the server's root window for the first top-level window mapped after each launch. Both sides are
// separate processes launched the same way (posix_spawn, same environment, xcb platform); they
// alternate, and the medians of 15 launches each are compared, after one launch of each to warm
// the caches. With --empty this program is the empty side: a Qt Widgets window and nothing else.
//   bench_startup [program]   (default: the morvane built beside this bench)
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int Rounds = 15;
constexpr int TimeoutMs = 20000;

int emptyWindow(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    return app.exec();
}

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, bool quiet)
{
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : env) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Stops a launch; its peak memory in MB.
double stop(pid_t pid)
{
    kill(pid, SIGKILL);
    rusage usage{};
    wait4(pid, nullptr, 0, &usage);
    return double(usage.ru_maxrss) / 1024;
}

// The bench's own X server on a display it picks itself; stopped with the bench.
class XServer
{
public:
    bool start()
    {
        stop();
        int fds[2];
        if (pipe(fds) != 0) {
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", nullptr};
        const bool spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (!spawned) {
            m_pid = 0;
            close(fds[0]);
            return false;
        }
        char number[16] = {};
        const ssize_t got = read(fds[0], number, sizeof number - 1);
        close(fds[0]);
        if (got <= 0) {
            return false;
        }
        m_display = ":" + std::to_string(std::atoi(number));
        return true;
    }
    ~XServer() { stop(); }
    const std::string& display() const { return m_display; }

private:
    void stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = 0;
        }
    }

    pid_t m_pid = 0;
    std::string m_display;
};

// Watches the root window for top-level windows being mapped.
class MapWatch
{
public:
    bool connect(const std::string& display)
    {
        if (m_connection) {
            xcb_disconnect(m_connection);
        }
        m_connection = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(m_connection)) {
            return false;
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        std::free(reply);
        return true;
    }
    ~MapWatch()
    {
        if (m_connection) {
            xcb_disconnect(m_connection);
        }
    }
    // Drops whatever the last launch left (its windows unmapped and destroyed).
    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            std::free(event);
        }
    }
    // Waits for the next top-level window to be mapped; false on a timeout or a lost server.
    bool waitForMap()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY
                    && reinterpret_cast<xcb_map_notify_event_t*>(event)->event == m_root;
                std::free(event);
                if (mapped) {
                    return true;
                }
            }
            if (xcb_connection_has_error(m_connection)) {
                return false;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd wait{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&wait, 1, int(left.count()));
        }
    }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
};

struct Launch {
    double ms;     // from the launch to the first window mapped
    double peakMb; // peak memory until it was stopped, as soon as its window was mapped
};

std::optional<Launch> timedLaunch(MapWatch& watch, const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    watch.drain();
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawn(args, env, true);
    if (pid < 0) {
        return std::nullopt;
    }
    const bool mapped = watch.waitForMap();
    const auto end = std::chrono::steady_clock::now();
    const double peakMb = stop(pid);
    if (!mapped) {
        return std::nullopt;
    }
    return Launch{std::chrono::duration<double, std::milli>(end - start).count(), peakMb};
}

// The environment of both sides: the bench's own, on the bench's display with the xcb platform.
std::vector<std::string> childEnvironment(const std::string& display)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0 && std::strncmp(*entry, "QT_QPA_PLATFORM=", 16) != 0) {
            env.emplace_back(*entry);
        }
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("QT_QPA_PLATFORM=xcb");
    return env;
}

// The installation folder as the installation makes it: the program, and beside it its sound
// player, the password store, the manual and the alert sound.
bool install(const QString& program, const QString& folder, QString& installed)
{
    installed = QDir(folder).filePath(QStringLiteral("morvane"));
    const QDir built = QFileInfo(program).dir();
    if (!QFile::copy(program, installed)
        || !QFile::copy(built.filePath(QStringLiteral("morvane_sound.so")), QDir(folder).filePath(QStringLiteral("morvane_sound.so")))) {
        return false;
    }
    const QDir files(built.filePath(QStringLiteral("installfiles")));
    for (const QString& name : {QStringLiteral("unins000.dll"), QStringLiteral("Guida.pdf"), QStringLiteral("Avviso.mp3")}) {
        QFile::copy(files.filePath(name), QDir(folder).filePath(name));
    }
    return true;
}

double median(const std::vector<Launch>& launches, double Launch::*member)
{
    std::vector<double> values;
    for (const Launch& launch : launches) {
        values.push_back(launch.*member);
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--empty") == 0) {
        return emptyWindow(argc, argv);
    }
    const QString program = QFileInfo(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(MORVANE_PROGRAM)).absoluteFilePath();
    QTemporaryDir folder;
    QString installed;
    if (!folder.isValid() || !install(program, folder.path(), installed)) {
        std::fprintf(stderr, "cannot install %s into a temporary folder\n", qPrintable(program));
        return 1;
    }
    XServer server;
    MapWatch watch;
    // Another server may take the display Xvfb picked between its choice and its start: try again.
    bool started = false;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        started = server.start() && watch.connect(server.display());
    }
    if (!started) {
        std::fprintf(stderr, "cannot start Xvfb\n");
        return 1;
    }
    const std::vector<std::string> env = childEnvironment(server.display());
    const std::vector<std::string> emptySide{QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toStdString(), "--empty"};
    const std::vector<std::string> programSide{installed.toStdString()};

    std::vector<Launch> empty;
    std::vector<Launch> morvane;
    for (int round = -1; round < Rounds; ++round) {
        const std::optional<Launch> emptyRun = timedLaunch(watch, emptySide, env);
        const std::optional<Launch> morvaneRun = timedLaunch(watch, programSide, env);
        if (!emptyRun || !morvaneRun) {
            std::fprintf(stderr, "the %s launch showed no window\n", emptyRun ? "program's" : "empty window's");
            return 1;
        }
        if (round >= 0) {
            empty.push_back(*emptyRun);
            morvane.push_back(*morvaneRun);
        }
    }
    const double emptyMs = median(empty, &Launch::ms);
    const double morvaneMs = median(morvane, &Launch::ms);
    std::printf("start-up, exec to first window mapped on Xvfb, median of %d alternating launches each\n", Rounds);
    std::printf("  empty Qt window:            %8.1f ms   peak %5.1f MB\n", emptyMs, median(empty, &Launch::peakMb));
    std::printf("  installed program (login):  %8.1f ms   peak %5.1f MB\n", morvaneMs, median(morvane, &Launch::peakMb));
    std::printf("  ratio:                      %8.2f\n", morvaneMs / emptyMs);
    return 0;
}
