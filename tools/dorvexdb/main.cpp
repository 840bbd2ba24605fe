// dorvexdb: creates or upgrades a Dorvex database from the SQL files of db/, creates its roles,
// loads the demo data and sets users' passwords. Passwords never come from the command line.
#include "commands.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <termios.h>
#include <unistd.h>

#ifndef DORVEX_SOURCE_DIR
// Stands in when the build defines no source folder: the default script folder then becomes
// "./db", relative to the directory the tool is started from.
#define DORVEX_SOURCE_DIR "."
#endif

namespace {

const char* kUsage =
    "usage: dorvexdb [--dsn CONNINFO] [--dir DBDIR] COMMAND\n"
    "  CONNINFO  libpq connection string of a superuser (default: the PG* environment variables)\n"
    "  DBDIR     the db/ folder of the sources (default: DORVEX_SOURCE_DIR/db)\n"
    "commands:\n"
    "  upgrade                                 create or upgrade schema, functions, grants and roles\n"
    "  demo                                    load the demo data\n"
    "  set-password USER_ID                    new password from DORVEX_PASSWORD or standard input\n"
    "  add-user USER_ID NAME PUB_CODE AUTH_GUB add a user; password as for set-password\n"
    "  load-teams FILE                         the stock-taking IDs from a tab-separated file\n"
    "  month-rows YEAR                         the data closing's month rows of a year for every publisher\n";

// Kept as a type of its own so that main can tell a wrong call from a failed run: this one prints
// the usage text and returns 2, other standard exceptions, DbError among them, print their message
// only and return 1.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A variable that is set but empty counts as unset, so an empty DORVEX_PASSWORD still leads to the
// prompt.
std::string envOr(const char* name, const std::string& fallback = {}) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

// One line of standard input, without echo when it is a terminal.
std::string readPassword() {
    std::string pw = envOr("DORVEX_PASSWORD");
    if (!pw.empty()) return pw;
    const bool tty = isatty(STDIN_FILENO);
    termios saved{};
    if (tty) {
        fprintf(stderr, "Password: ");
        // The settings are saved before the echo goes off, because the terminal keeps its mode
        // after the process ends and has to get the old one back.
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also drops input typed before the prompt, so stray keys do not become part of
        // the password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::getline(std::cin, pw);
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        fprintf(stderr, "\n");
    }
    // getline removes the newline but leaves the carriage return of a CRLF line: "abc\r" becomes
    // "abc". Spaces are kept as part of the password.
    while (!pw.empty() && (pw.back() == '\r' || pw.back() == '\n'))
        pw.pop_back();
    if (pw.empty()) throw UsageError("no password given (DORVEX_PASSWORD or one line of standard input)");
    return pw;
}

// Compares with the text "t", PostgreSQL's form of true. An empty result gives empty text from
// value() and is refused as well.
void requireSuperuser(dxdb::PgConn& db) {
    if (db.exec("SELECT rolsuper FROM pg_roles WHERE rolname = current_user").value() != "t")
        throw dxdb::DbError("the connection's role is not a superuser; the tool creates roles and "
                            "functions owned by the superuser");
}

int run(int argc, char** argv) {
    std::string dsn, dir;
    std::vector<std::string> args;
    // Options and command words may be mixed in any order; the words that are not options collect
    // in args, with the command first.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given as the last word has no value to take, so it falls through to the
        // "unknown option" branch below.
        if ((a == "--dsn" || a == "--dir") && i + 1 < argc) {
            (a == "--dsn" ? dsn : dir) = argv[++i];
        } else if (a == "-h" || a == "--help") {
            fputs(kUsage, stdout);
            return 0;
        } else if (a.rfind("--", 0) == 0) {
            throw UsageError("unknown option " + a);
        } else {
            args.push_back(a);
        }
    }
    if (args.empty()) throw UsageError("no command given");
    const std::string cmd = args[0];
    // The count includes the command itself: add-user with its four values makes 5, set-password
    // with its user ID makes 2, upgrade alone makes 1.
    const size_t wanted = cmd == "set-password" || cmd == "load-teams" || cmd == "month-rows" ? 2 : cmd == "add-user" ? 5 : 1;
    // Tested before the count, so that a mistyped command is reported as unknown and not as having
    // the wrong number of arguments. The last branch of the dispatch below also relies on this
    // list: a command added here needs its own branch there, or it would run as add-user.
    if (cmd != "upgrade" && cmd != "demo" && cmd != "set-password" && cmd != "add-user" && cmd != "load-teams" &&
        cmd != "month-rows")
        throw UsageError("unknown command " + cmd);
    if (args.size() != wanted) throw UsageError("wrong number of arguments for " + cmd);

    const QString dbDir = QDir::cleanPath(dir.empty() ? QString::fromLocal8Bit(DORVEX_SOURCE_DIR) + "/db"
                                                      : QString::fromLocal8Bit(dir.c_str()));
    // Read the password before connecting: nothing changes when it is missing.
    std::string password;
    if (cmd == "set-password" || cmd == "add-user") password = readPassword();

    dxdb::PgConn db(dsn);
    // Comes before any command runs, so a role without the needed rights stops the tool before it
    // has changed part of the database.
    requireSuperuser(db);
    db.exec("SET client_min_messages = warning");
    // The tool's own statements may wait and run as long as they need; the upgrade's transactions
    // give way to users' sessions with a short lock time-out of their own (commands.cpp).
    db.exec("SET lock_timeout = 0");
    db.exec("SET statement_timeout = 0");
    db.exec("SET idle_in_transaction_session_timeout = 0");
    if (cmd == "upgrade") {
        // Roles come first, so that they exist when upgrade applies the functions and grants.
        dxdb::ensureRoles(db);
        dxdb::upgrade(db, dbDir);
    } else if (cmd == "demo") {
        dxdb::loadDemo(db, dbDir);
    } else if (cmd == "set-password") {
        dxdb::setPassword(db, args[1], password);
    } else if (cmd == "month-rows") {
        dxdb::monthRows(db, args[1]);
    } else if (cmd == "load-teams") {
        dxdb::loadTeams(db, QString::fromLocal8Bit(args[1].c_str()));
    } else {
        dxdb::addUser(db, args[1], args[2], args[3], args[4], password);
    }
    return 0;
}

} // namespace

// Turns the outcome into the exit code: 0 for success or help, 1 for a failed run, 2 for a wrong
// call.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        return run(argc, argv);
    } catch (const UsageError& e) {
        fprintf(stderr, "dorvexdb: %s\n%s", e.what(), kUsage);
        return 2;
    } catch (const std::exception& e) {
        fprintf(stderr, "dorvexdb: %s\n", e.what());
        return 1;
    }
}
