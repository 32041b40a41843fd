// Sound servers of a test's own (sound_server.h): started in their own directory, waited for, stopped.

#include "support/sound_server.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The environment every process of the server and its clients see: the directory's own.
std::vector<std::string> server_environment(const std::string& dir, sound_server_kind kind)
{
    // These paths have to agree with the sockets the servers open: run/pulse/native is the one
    // start_pulseaudio names to its module and start_pipewire waits for.
    std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + dir + "/run", "PULSE_SERVER=unix:" + dir + "/run/pulse/native",
                                    "PULSE_RUNTIME_PATH=" + dir + "/run/pulse", "PIPEWIRE_RUNTIME_DIR=" + dir + "/run"};
    // Only the PipeWire kind runs a bus of its own. For PulseAudio the variable stays out of the
    // list, and start_process leaves it unset.
    if (kind == sound_server_kind::pipewire)
        env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir + "/run/bus");
    return env;
}

void put_environment(const std::vector<std::string>& env)
{
    for (const std::string& setting : env) {
        // Every setting needs an '=': the text before the first one is the name, the rest is the
        // value, so "PULSE_SERVER=unix:/x" sets PULSE_SERVER to "unix:/x". Values already in the
        // environment are overwritten.
        const size_t equals = setting.find('=');
        setenv(setting.substr(0, equals).c_str(), setting.c_str() + equals + 1, 1);
    }
}

// Starts `argv` with the server's environment, its output to `log` in the directory; it dies
// with the test program, however that ends.
pid_t start_process(const sound_server& server, const std::vector<std::string>& argv, const std::string& log)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // The death signal survives the exec, so the server itself gets it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // In a session of its own the server gets no Ctrl+C from the test's terminal;
        // stop_sound_server ends it instead.
        setsid();
        const std::string home = server.dir + "/home";
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
        // The caller's bus has to go before the server's settings are applied: in the other order
        // this would also remove the address that PipeWire's settings bring.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        put_environment(server.environment);
        std::freopen((server.dir + "/" + log).c_str(), "w", stdout);
        // The log was emptied by the "w" above; "a" opens it a second time without emptying it
        // again.
        std::freopen((server.dir + "/" + log).c_str(), "a", stderr);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails. The message goes to the log, where logs_of picks it up,
        // and _exit leaves without running the exit handlers inherited from the test program.
        std::fprintf(stderr, "cannot run %s\n", args[0]);
        _exit(127);
    }
    return pid;
}

// Runs a command with the server's environment; its status, its output in `output`.
int run_with_server(const sound_server& server, const std::string& command, std::string* output = nullptr)
{
    // The settings become NAME=VALUE words in front of the command, so the shell sets them for
    // that command and the test program's own environment stays as it is.
    std::string line;
    for (const std::string& setting : server.environment)
        line += setting + " ";
    FILE* pipe = popen((line + command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    std::string text;
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    if (output)
        *output = text;
    // This is the status as wait gives it, not the bare exit code: 0 is success, while an exit
    // code of 1 arrives as 256.
    return pclose(pipe);
}

bool wait_for(const std::string& path, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The path is looked for before the clock, so one that already exists succeeds even with no
    // time left.
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string logs_of(const sound_server& server)
{
    std::string text;
    for (const char* log : {"dbus.log", "pulseaudio.log", "pipewire.log", "wireplumber.log", "pipewire-pulse.log"}) {
        std::ifstream in(server.dir + "/" + log);
        if (!in)
            continue;
        std::stringstream s;
        s << in.rdbuf();
        const std::string all = s.str();
        // At most the last 1500 bytes are kept: a log of 4000 starts at 2500, a shorter one at 0,
        // since the unsigned subtraction would wrap around.
        text += std::string("\n--- ") + log + " (its end):\n" + all.substr(all.size() > 1500 ? all.size() - 1500 : 0);
    }
    return text;
}

// The PulseAudio side answers and its default sink is the null sink, within `seconds`.
bool null_sink_is_default(const sound_server& server, double seconds, std::string* last)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // `last` must not be null here. After a timeout it holds pactl's latest answer, which
        // start_sound_server puts into the failure text.
        if (run_with_server(server, "pactl info", last) == 0 && last->find("Default Sink: quobind") != std::string::npos)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void start_pulseaudio(sound_server& server)
{
    // With -n only the two modules named here are loaded. --daemonize=no keeps the server in the
    // forked process, so the stored pid is the one to stop, and the idle time of -1 keeps it
    // running without clients. Nothing waits here; null_sink_is_default does.
    server.processes.push_back(start_process(
        server,
        {"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "--use-pid-file=no", "--disable-shm=yes",
         "-L", "module-native-protocol-unix socket=" + server.dir + "/run/pulse/native auth-anonymous=1",
         "-L", "module-null-sink sink_name=quobind"},
        "pulseaudio.log"));
}

void start_pipewire(sound_server& server)
{
    server.processes.push_back(start_process(
        server, {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + server.dir + "/run/bus"},
        "dbus.log"));
    // Each later process connects to a socket made by an earlier one, so the socket has to exist
    // before the next start. On a failure the processes already started stay in the list for
    // stop_sound_server.
    if (!wait_for(server.dir + "/run/bus", 20)) {
        server.failure = "the D-Bus session bus did not start within 20 s";
        return;
    }
    server.processes.push_back(start_process(server, {"pipewire"}, "pipewire.log"));
    if (!wait_for(server.dir + "/run/pipewire-0", 20)) {
        server.failure = "PipeWire did not start within 20 s";
        return;
    }
    server.processes.push_back(start_process(server, {"wireplumber"}, "wireplumber.log"));
    server.processes.push_back(start_process(server, {"pipewire-pulse"}, "pipewire-pulse.log"));
    if (!wait_for(server.dir + "/run/pulse/native", 20)) {
        server.failure = "PipeWire's PulseAudio server did not start within 20 s";
        return;
    }
    std::string output;
    // Unlike PulseAudio, which gets its null sink on the command line, this server is asked for it
    // once its socket is there.
    if (run_with_server(server, "pactl load-module module-null-sink sink_name=quobind", &output) != 0)
        server.failure = "PipeWire's PulseAudio server made no null sink: " + output;
}

}  // namespace

const char* sound_server_name(sound_server_kind kind)
{
    return kind == sound_server_kind::pulseaudio ? "PulseAudio" : "PipeWire";
}

sound_server start_sound_server(sound_server_kind kind)
{
    sound_server server;
    std::string dir = (std::filesystem::temp_directory_path() / "demo-sound-XXXXXX").string();
    // mkdtemp replaces the X's in place. If it fails, server.dir is still empty, and
    // stop_sound_server then removes nothing.
    if (!mkdtemp(dir.data())) {
        server.failure = "no directory for the server";
        return server;
    }
    server.dir = dir;
    std::filesystem::create_directories(dir + "/run/pulse");
    std::filesystem::create_directories(dir + "/home");
    std::filesystem::permissions(dir + "/run", std::filesystem::perms::owner_all);
    // Has to be filled before the first process starts, because start_process and run_with_server
    // read it from the server.
    server.environment = server_environment(dir, kind);
    if (kind == sound_server_kind::pulseaudio)
        start_pulseaudio(server);
    else
        start_pipewire(server);
    std::string answer;
    if (server.failure.empty() && !null_sink_is_default(server, 20, &answer))
        server.failure = std::string(sound_server_name(kind)) + " has no null sink for its default within 20 s: " + answer;
    // Logs are added for either kind of failure. The server is returned with its processes and
    // directory still there, so stop_sound_server is needed after a failed start too.
    if (!server.failure.empty())
        server.failure += logs_of(server);
    return server;
}

void stop_sound_server(sound_server& server)
{
    // Each has two seconds to end; then it is killed.
    for (auto pid = server.processes.rbegin(); pid != server.processes.rend(); ++pid) {
        kill(*pid, SIGTERM);
        int waited = 0;
        // waitpid gives 0 while the process runs; 200 rounds of 10 ms make the two seconds. A
        // process that ends earlier is reaped here and leaves `waited` below 200.
        while (waitpid(*pid, nullptr, WNOHANG) == 0 && ++waited < 200)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (waited == 200) {
            kill(*pid, SIGKILL);
            waitpid(*pid, nullptr, 0);
        }
    }
    // These pids are reaped and may be reused by the system, so a second call must not signal
    // them.
    server.processes.clear();
    std::error_code ignored;
    if (!server.dir.empty())
        std::filesystem::remove_all(server.dir, ignored);
}
