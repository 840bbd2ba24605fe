/*
 * Runs CurlFtpFetcher against a small FTP server in the same process, so real sockets carry the
 * transfers and no outside server is needed. The stub answers on its own thread and keeps every
 * command line it receives; the tests compare the fetched bytes first and then look in that log
 * for how the client got them. The stub takes one client at a time, so a fetcher has to disconnect
 * before another one is served or the stub is destroyed. The URL test needs no server at all.
 */
#include "app/ftpfetch.h"

#include <QBuffer>
#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace dx;

namespace {

// A listening socket on 127.0.0.1 with a port of the system's choice.
int listenLocal(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the zeroed address is 0, which lets the system choose a free one. On failure the
    // caller gets -1 and its port stays unchanged.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0) return -1;
    // The chosen port is known only after bind, so the address is read back from the socket.
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// FTP replies end in CR LF. The result of the write is ignored: if the client has gone, the next
// read ends the session.
void say(int fd, const std::string& line) {
    const std::string out = line + "\r\n";
    (void)!::write(fd, out.data(), out.size());
}

// Just enough of an FTP server for one client at a time, run on its own thread: passive (EPSV)
// transfers of the files it holds in the folder "/Program", no TLS.
class FtpStub {
public:
    explicit FtpStub(std::map<std::string, std::string> files) : files_(std::move(files)) {
        // The socket listens before the thread starts, so a client may connect as soon as the
        // constructor returns; its connection waits in the queue until accept takes it.
        listen_ = listenLocal(port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~FtpStub() {
        // The flag is set first, then the shutdown wakes a blocked accept, whose error ends serve.
        // The join waits for a session still running, so the client must have disconnected by
        // then.
        stop_ = true;
        ::shutdown(listen_, SHUT_RDWR);
        ::close(listen_);
        thread_.join();
    }
    int port() const { return port_; }
    // Returns a copy made under the lock, as the server thread may be adding lines meanwhile.
    std::vector<std::string> log() {
        std::lock_guard lock(m_);
        return log_;
    }

private:
    void serve() {
        while (!stop_) {
            const int c = ::accept(listen_, nullptr, nullptr);
            if (c < 0) return;
            session(c);
            ::close(c);
        }
    }
    void session(int c) {
        say(c, "220 stub");
        std::string buffer, cwd = "/";
        int data = -1;
        char chunk[512];
        for (;;) {
            // A read may bring half a command or several. After "USER x\r\nPA" the line "USER x"
            // is handled and "PA" stays in the buffer until the rest arrives.
            const auto eol = buffer.find("\r\n");
            if (eol == std::string::npos) {
                const ssize_t n = ::read(c, chunk, sizeof chunk);
                if (n <= 0) break;
                buffer.append(chunk, n);
                continue;
            }
            const std::string line = buffer.substr(0, eol);
            buffer.erase(0, eol + 2);
            const std::string verb = line.substr(0, line.find(' '));
            // "SIZE Dorvex.exe" gives the verb "SIZE" and the argument "Dorvex.exe". "PWD" has no
            // space, so the whole line is the verb and the argument is empty.
            const std::string arg = line.size() > verb.size() ? line.substr(verb.size() + 1) : "";
            {
                std::lock_guard lock(m_);
                log_.push_back(line);
            }
            const auto file = files_.find(arg);
            // Files exist only after a CWD to exactly "/Program", so a client that asks from the
            // start folder gets "550 none".
            const bool have = cwd == "/Program" && file != files_.end();
            if (verb == "USER") {
                say(c, "331 password");
            } else if (verb == "PASS") {
                say(c, arg == "secret" ? "230 in" : "530 no");
            } else if (verb == "PWD") {
                say(c, "257 \"/\"");
            } else if (verb == "CWD") {
                cwd = arg;
                say(c, "250 ok");
            } else if (verb == "TYPE") {
                say(c, "200 ok");
            } else if (verb == "EPSV") {
                int port = 0;
                // The data port must be listening before the reply names it, since the client
                // connects at once. Port 40001 is announced as "(|||40001|)".
                data = listenLocal(port);
                say(c, "229 passive (|||" + std::to_string(port) + "|)");
            } else if (verb == "SIZE") {
                say(c, have ? "213 " + std::to_string(file->second.size()) : "550 none");
            } else if (verb == "REST") {
                say(c, "350 ok");
            } else if (verb == "RETR" && have && data >= 0) {
                say(c, "150 sending");
                // Closing the accepted connection after the write is what tells the client that
                // the file is complete; "226 done" then confirms it.
                const int d = ::accept(data, nullptr, nullptr);
                (void)!::write(d, file->second.data(), file->second.size());
                ::close(d);
                ::close(data);
                // Each transfer needs an EPSV of its own: a second RETR without one falls through
                // to the 502 reply.
                data = -1;
                say(c, "226 done");
            } else if (verb == "QUIT") {
                say(c, "221 bye");
                break;
            } else {
                say(c, "502 not here"); // AUTH among them: the session stays plain
            }
        }
        // Closes a data port the client asked for with EPSV but never used.
        if (data >= 0) ::close(data);
    }

    std::map<std::string, std::string> files_;
    int listen_ = -1, port_ = 0;
    // Written by the destroying thread and read by the server thread, hence atomic.
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex m_;
    std::vector<std::string> log_;
};

} // namespace

TEST(CurlFtpFetcher, UrlFor) {
    // The folder's leading slash becomes %2F, which makes the path start at the server's root and
    // not at the login folder. An empty URL means refused: a host that is empty or carries a login
    // or a path, and ".." in the folder or the name.
    const struct {
        const char* host;
        const char* folder;
        const char* name;
        const char* url;
    } cases[] = {
        {"update.example", "/Program", "Dorvex.exe", "ftp://update.example/%2FProgram/Dorvex.exe"},
        {"127.0.0.1:2121", "/Program", "Dorvex.exe.sig", "ftp://127.0.0.1:2121/%2FProgram/Dorvex.exe.sig"},
        {"update.example", "/a b/c", "x y", "ftp://update.example/%2Fa%20b%2Fc/x%20y"},
        {"user:pw@update.example", "/Program", "Dorvex.exe", ""},
        {"update.example/other", "/Program", "Dorvex.exe", ""},
        {"", "/Program", "Dorvex.exe", ""},
        {"update.example", "/Program", "../Dorvex.exe", ""},
        {"update.example", "/../etc", "passwd", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CurlFtpFetcher::urlFor({c.host, "u", "p", c.folder}, c.name), QByteArray(c.url))
            << c.host << c.name;
}

TEST(CurlFtpFetcher, SizeThenFetchFromTheFolder) {
    std::string exe(200000, '\0');
    // As 13 is odd, all 256 byte values occur: index 1 gives 13 (CR), index 178 gives 2314 % 256 =
    // 10 (LF). A text-mode transfer could change these.
    for (size_t i = 0; i < exe.size(); ++i)
        exe[i] = char(i * 13 % 256); // binary, with CR and LF bytes
    FtpStub server({{"Dorvex.exe", exe}});
    const FtpSource source{QStringLiteral("127.0.0.1:%1").arg(server.port()), "updater", "secret",
                           "/Program", true}; // the stub speaks plain FTP only

    CurlFtpFetcher ftp;
    EXPECT_EQ(ftp.remoteSize(source, "Dorvex.exe"), qint64(exe.size()));
    EXPECT_EQ(ftp.remoteSize(source, "missing.exe"), -1);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    qint64 last = 0;
    ASSERT_TRUE(ftp.fetch(source, "Dorvex.exe", out, [&](qint64 done, qint64) { last = done; }));
    EXPECT_EQ(out.data(), QByteArray::fromStdString(exe));
    EXPECT_EQ(last, qint64(exe.size()));
    // Ends the stub's session, which frees it for the second fetcher below.
    ftp.disconnect();

    const auto log = server.log();
    EXPECT_NE(std::find(log.begin(), log.end(), "USER updater"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "CWD /Program"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "TYPE I"), log.end()) << "binary";
    EXPECT_NE(std::find(log.begin(), log.end(), "EPSV"), log.end()) << "passive";

    // Same server and file, only the password differs, so the failures below come from the login.
    const FtpSource wrong{source.host, "updater", "wrong", "/Program", true};
    QBuffer none;
    none.open(QIODevice::WriteOnly);
    CurlFtpFetcher refused;
    EXPECT_EQ(refused.remoteSize(wrong, "Dorvex.exe"), -1);
    EXPECT_FALSE(refused.fetch(wrong, "Dorvex.exe", none, {}));
    // A refused fetch must not have written a single byte to the output.
    EXPECT_TRUE(none.data().isEmpty());
}
