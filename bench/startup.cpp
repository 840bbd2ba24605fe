// bench_startup [rounds]: the start of the real program up to its login dialog, under a virtual
// display of its own (Xvfb), against the bare Qt program showing an empty dialog (this program,
// started with --bare). Each side is timed from its start to the moment the X server maps its
// window titled as the login dialog; the resident size is read 300 ms later. The program runs
// from a folder of its own with settings that point at the database of DORVEX_BENCH_DSN.
// Goals: start to login at most 1 s, and at most 80 MB resident at the login dialog; the goal
// lines state them as ratios over this machine's bare dialog.
#include "goal.h"

#include <QApplication>
#include <QDialog>

#include <libpq-fe.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kGoalSeconds = 1.0;
constexpr double kGoalMegabytes = 80.0;
// The login dialog's caption; the bare dialog shows the same.
const char* const kTitle = "\xeb\xa1\x9c\xea\xb7\xb8\xec\x9d\xb8"; // "로그인"

int bareDialog(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QString::fromUtf8(kTitle));
    dialog.show();
    return app.exec();
}

// A virtual display of this run's own, or the one DISPLAY names when there is no Xvfb.
struct VirtualDisplay {
    pid_t pid = -1;
    std::string name;
    bool start() {
        int fd[2];
        if (pipe(fd) != 0) return false;
        pid = fork();
        if (pid == 0) {
            close(fd[0]);
            const std::string out = std::to_string(fd[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", out.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fd[1]);
        // Xvfb writes the number and then the newline, and ends when the second write finds the
        // pipe closed: so it is read up to the newline.
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (number.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            pollfd p{fd[0], POLLIN, 0};
            char buf[32];
            ssize_t n = 0;
            if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0 || (n = read(fd[0], buf, sizeof buf)) <= 0)
                break;
            number.append(buf, size_t(n));
        }
        close(fd[0]);
        if (number.find('\n') == std::string::npos) return false;
        name = ":" + std::to_string(std::atoi(number.c_str()));
        return true;
    }
    ~VirtualDisplay() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

double residentMegabytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
    return -1;
}

class Watcher {
public:
    explicit Watcher(const std::string& display) {
        c_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(c_)) return;
        xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, s->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_);
        netName_ = atom("_NET_WM_NAME");
        ok_ = true;
    }
    ~Watcher() {
        if (c_) xcb_disconnect(c_);
    }
    bool ok() const { return ok_; }

    // Starts argv in dir and gives the seconds until its window titled kTitle is mapped (-1 when
    // none comes within 30 s) and the resident size 300 ms after.
    std::pair<double, double> run(const std::vector<std::string>& argv, const std::string& dir,
                                  const std::string& display) {
        drain();
        const double t0 = bench::seconds();
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(126);
            setenv("DISPLAY", display.c_str(), 1);
            unsetenv("QT_QPA_PLATFORM");
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        double t = -1;
        while (t < 0 && bench::seconds() - t0 < 30) {
            pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
            if (poll(&p, 1, 1000) <= 0) continue;
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY && t < 0 &&
                    title(reinterpret_cast<xcb_map_notify_event_t*>(e)->window) == kTitle)
                    t = bench::seconds() - t0;
                free(e);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const double rss = residentMegabytes(pid);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return {t, rss};
    }

private:
    xcb_atom_t atom(const char* name) {
        auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t a = r ? r->atom : 0;
        free(r);
        return a;
    }
    std::string title(xcb_window_t w) {
        for (xcb_atom_t prop : {netName_, xcb_atom_t(XCB_ATOM_WM_NAME)}) {
            auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, prop, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                                             nullptr);
            if (!r) continue;
            std::string s(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
            free(r);
            if (!s.empty()) return s;
        }
        return {};
    }
    void drain() {
        xcb_flush(c_);
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) free(e);
    }

    xcb_connection_t* c_ = nullptr;
    xcb_atom_t netName_ = 0;
    bool ok_ = false;
};

// The value of key in a libpq connection string of key=value words ("host=/tmp/x port=5433").
std::string dsnValue(const std::string& dsn, const std::string& key) {
    size_t at = 0;
    while (at < dsn.size()) {
        while (at < dsn.size() && dsn[at] == ' ') ++at;
        const size_t end = std::min(dsn.find(' ', at), dsn.size());
        const std::string word = dsn.substr(at, end - at);
        if (word.rfind(key + "=", 0) == 0) return word.substr(key.size() + 1);
        at = end;
    }
    return {};
}

// The program's own folder for this run: the program, its settings pointing at the database of
// the connection string, and Login.ini with the port and the version the database announces (so
// the version check at the start finds nothing to fetch). Empty on failure.
std::string prepareProgram(const fs::path& program, const std::string& dsn) {
    PGconn* c = PQconnectdb(dsn.c_str());
    std::string version;
    if (PQstatus(c) == CONNECTION_OK) {
        PGresult* r = PQexec(c, "SELECT version FROM app_version WHERE app_name = 'Dorvex.exe'");
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) version = PQgetvalue(r, 0, 0);
        PQclear(r);
    }
    const std::string db = PQdb(c) ? PQdb(c) : "";
    const std::string port = PQport(c) ? PQport(c) : "";
    const std::string host = dsnValue(dsn, "host");
    const bool ok = PQstatus(c) == CONNECTION_OK;
    PQfinish(c);
    if (!ok) return {};
    char templ[] = "/tmp/dorvex-startup.XXXXXX";
    if (!mkdtemp(templ)) return {};
    const fs::path dir = templ;
    fs::copy_file(program, dir / "dorvex");
    std::ofstream(dir / "Dorvex.conf") << "[Database]\nHost=" << (host.empty() ? "127.0.0.1" : host) << "\nName=" << db
                                        << "\n";
    fs::permissions(dir / "Dorvex.conf", fs::perms::owner_read | fs::perms::owner_write);
    std::ofstream(dir / "Login.ini") << "[SET]\r\nPORT=" << port << "\r\nVERSION=" << version << "\r\n";
    return dir.string();
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) return bareDialog(argc, argv);
    const int rounds = bench::rowsArg(argc, argv, 7);
    const fs::path self = fs::canonical("/proc/self/exe");
    const char* dsn = std::getenv("DORVEX_BENCH_DSN");
    const std::string app = prepareProgram(self.parent_path() / "dorvex", dsn ? dsn : "");
    if (app.empty()) {
        std::fprintf(stderr, "bench_startup: no database at DORVEX_BENCH_DSN, or no program beside the benchmark\n");
        return 1;
    }
    VirtualDisplay display;
    if (!display.start()) {
        std::fprintf(stderr, "bench_startup: Xvfb did not start\n");
        fs::remove_all(app);
        return 1;
    }
    Watcher watcher(display.name);
    if (!watcher.ok()) {
        std::fprintf(stderr, "bench_startup: no connection to the display %s\n", display.name.c_str());
        fs::remove_all(app);
        return 1;
    }
    std::vector<double> projectRss, baselineRss;
    bool missing = false;
    const bench::Pair time = bench::alternate(
        rounds,
        [&] {
            const auto [t, rss] = watcher.run({app + "/dorvex"}, app, display.name);
            missing |= t < 0;
            projectRss.push_back(rss);
            std::printf("program: %.3f s to the login dialog, %.1f MB resident\n", t, rss);
            return t;
        },
        [&] {
            const auto [t, rss] = watcher.run({self.string(), "--bare"}, app, display.name);
            missing |= t < 0;
            baselineRss.push_back(rss);
            std::printf("bare dialog: %.3f s, %.1f MB resident\n", t, rss);
            return t;
        });
    fs::remove_all(app);
    if (missing) {
        std::fprintf(stderr, "bench_startup: a window did not show within 30 s\n");
        return 1;
    }
    const double rss = bench::median(projectRss), bareRss = bench::median(baselineRss);
    std::printf("start to the login dialog: %.3f s (goal %.1f s); resident there: %.1f MB (goal %.0f MB)\n",
                time.project, kGoalSeconds, rss, kGoalMegabytes);
    // The absolute goals as ratios over this machine's bare dialog.
    bench::atMost("startup", time.project, time.baseline, "s", kGoalSeconds / time.baseline);
    bench::atMost("startup rss", rss, bareRss, "MB", kGoalMegabytes / bareRss);
    return bench::printGoals();
}
