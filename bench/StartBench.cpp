// The time from a start to the main window drawn, against a minimal Qt window
// of the same size with one label (wertspiegel_window_speed --minimal), by
// turns, as on a desktop: under an X server of the benchmark's own (Xvfb) with
// the openbox window manager and a session bus. A window counts as shown when
// something is first drawn into it (the X server's damage report on the
// top-level window), so work left for after show() counts too.
//   BM_StartVsMinimal  reports each one's median in ms and program/minimal as "ratio".
// WERTSPIEGEL_BENCH_PROGRAM and WERTSPIEGEL_BENCH_MINIMAL replace the two
// commands (words split at spaces), so that an older build, or the Windows
// program under Wine, can be measured the same way.
#include <benchmark/benchmark.h>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;
using TCommand = std::vector<std::string>;

TCommand CommandFrom(const char* Variable, TCommand Default)
{
    const char* Given = std::getenv(Variable);
    if (!Given || !*Given)
        return Default;
    TCommand Words;
    std::istringstream In(Given);
    for (std::string Word; In >> Word;)
        Words.push_back(Word);
    return Words;
}

// The environment of this process with Changes set ("NAME=value") and Removed
// taken out: a desktop's programs get no QT_QPA_PLATFORM.
std::vector<std::string> Environment(const std::vector<std::string>& Changes)
{
    std::vector<std::string> Result;
    for (char** Entry = environ; *Entry; ++Entry) {
        const std::string Line = *Entry;
        const std::string Name = Line.substr(0, Line.find('='));
        const bool Replaced = std::any_of(Changes.begin(), Changes.end(),
                                          [&](const std::string& C) { return C.compare(0, Name.size() + 1, Name + '=') == 0; });
        if (!Replaced && Name != "QT_QPA_PLATFORM" && Name != "WAYLAND_DISPLAY")
            Result.push_back(Line);
    }
    Result.insert(Result.end(), Changes.begin(), Changes.end());
    return Result;
}

// Starts Command with Env, its output to /dev/null; OutFd, when given, becomes
// its descriptor 3; OwnGroup puts it in a process group of its own. Returns
// the process id, or -1.
pid_t Spawn(const TCommand& Command, const std::vector<std::string>& Env, int OutFd = -1, bool OwnGroup = false)
{
    std::vector<char*> Argv, Envp;
    for (const std::string& Word : Command)
        Argv.push_back(const_cast<char*>(Word.c_str()));
    Argv.push_back(nullptr);
    for (const std::string& Line : Env)
        Envp.push_back(const_cast<char*>(Line.c_str()));
    Envp.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
    if (OutFd >= 0)
        posix_spawn_file_actions_adddup2(&Actions, OutFd, 3);
    posix_spawnattr_t Attributes;
    posix_spawnattr_init(&Attributes);
    if (OwnGroup) {
        posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&Attributes, 0);
    }
    pid_t Pid = -1;
    if (posix_spawnp(&Pid, Argv[0], &Actions, &Attributes, Argv.data(), Envp.data()) != 0)
        Pid = -1;
    posix_spawnattr_destroy(&Attributes);
    posix_spawn_file_actions_destroy(&Actions);
    return Pid;
}

void Stop(pid_t& Pid)
{
    if (Pid <= 0)
        return;
    kill(Pid, SIGTERM);
    waitpid(Pid, nullptr, 0);
    Pid = -1;
}

// Ends the process group that Spawn made for Leader: under Wine the program
// runs in a process of its own, started by the one this benchmark started.
void StopGroup(pid_t& Leader)
{
    if (Leader <= 0)
        return;
    kill(-Leader, SIGTERM);
    waitpid(Leader, nullptr, 0);
    const auto Deadline = TClock::now() + std::chrono::seconds(10);
    while (kill(-Leader, 0) == 0 && TClock::now() < Deadline)
        usleep(1'000);
    kill(-Leader, SIGKILL);
    Leader = -1;
}

// The first line a process writes to descriptor 3, within five seconds.
std::string FirstLine(int Fd)
{
    std::string Line;
    const auto Deadline = TClock::now() + std::chrono::seconds(5);
    while (TClock::now() < Deadline) {
        pollfd Wait{Fd, POLLIN, 0};
        if (poll(&Wait, 1, 100) <= 0)
            continue;
        char C;
        if (read(Fd, &C, 1) != 1)
            break;
        if (C == '\n')
            return Line;
        Line += C;
    }
    return {};
}

// Starts Command as Spawn does, with a pipe as its descriptor 3; Pid is its
// process id. Returns the first line it writes there, empty when none came.
std::string SpawnForFirstLine(const TCommand& Command, const std::vector<std::string>& Env, pid_t& Pid)
{
    int Pipe[2];
    if (pipe(Pipe) != 0)
        return {};
    Pid = Spawn(Command, Env, Pipe[1]);
    close(Pipe[1]);
    const std::string Line = Pid > 0 ? FirstLine(Pipe[0]) : std::string();
    close(Pipe[0]);
    return Line;
}

// Xvfb, a session bus and openbox, of this benchmark alone; all three end with it.
class TDesktop {
public:
    TDesktop()
    {
        const std::string Number = SpawnForFirstLine(
            {"Xvfb", "-displayfd", "3", "-screen", "0", "1600x1200x24", "-nolisten", "tcp", "-noreset"},
            Environment({}), Server);
        if (Number.empty())
            return;
        Display = "DISPLAY=:" + Number;

        const std::string Address = SpawnForFirstLine({"dbus-daemon", "--session", "--nofork", "--print-address=3"},
                                                      Environment({Display}), Bus);
        if (Address.empty())
            return;
        BusAddress = "DBUS_SESSION_BUS_ADDRESS=" + Address;

        Connection = xcb_connect(Display.substr(8).c_str(), nullptr);
        if (xcb_connection_has_error(Connection))
            return;
        Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
        WindowManager = Spawn({"openbox"}, Env());
        // Up once it names itself on the root window.
        xcb_intern_atom_reply_t* Atom = xcb_intern_atom_reply(
            Connection, xcb_intern_atom(Connection, 0, 24, "_NET_SUPPORTING_WM_CHECK"), nullptr);
        if (!Atom || WindowManager <= 0)
            return;
        const auto Deadline = TClock::now() + std::chrono::seconds(20);
        while (!Ready && TClock::now() < Deadline) {
            xcb_get_property_reply_t* Property = xcb_get_property_reply(
                Connection, xcb_get_property(Connection, 0, Root, Atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            Ready = Property && xcb_get_property_value_length(Property) > 0;
            std::free(Property);
            if (!Ready)
                usleep(20'000);
        }
        std::free(Atom);
        const xcb_query_extension_reply_t* Damage = xcb_get_extension_data(Connection, &xcb_damage_id);
        Ready = Ready && Damage && Damage->present;
        if (!Ready)
            return;
        DamageEvent = Damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(
            Connection, xcb_damage_query_version(Connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        const std::uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(Connection, Root, XCB_CW_EVENT_MASK, &Mask);
        xcb_flush(Connection);
    }

    ~TDesktop()
    {
        Stop(WindowManager);
        if (Connection)
            xcb_disconnect(Connection);
        Stop(Bus);
        Stop(Server);
    }

    TDesktop(const TDesktop&) = delete;
    TDesktop& operator=(const TDesktop&) = delete;

    bool Ready = false;
    int Restarts = 0; // starts made again, see TimeToShown

    std::vector<std::string> Env() const { return Environment({Display, BusAddress}); }

    // Starts Command and returns the seconds until something is drawn into a
    // top-level window it made; afterwards ends it and waits for it to go. A
    // start whose window this benchmark came to watch only once it was shown
    // (held up on a busy machine) is made again.
    std::optional<double> TimeToShown(const TCommand& Command)
    {
        for (int Attempt = 0; Attempt < 3; ++Attempt) {
            Missed = false;
            const std::optional<double> Seconds = TimeOnce(Command);
            if (!Missed)
                return Seconds;
            ++Restarts;
        }
        return std::nullopt;
    }

private:
    std::optional<double> TimeOnce(const TCommand& Command)
    {
        Drain();
        const auto Start = TClock::now();
        pid_t Program = Spawn(Command, Env(), -1, true);
        if (Program <= 0)
            return std::nullopt;
        std::optional<double> Seconds;
        const auto Deadline = Start + std::chrono::seconds(30);
        std::vector<xcb_window_t> Windows;
        while (!Seconds && TClock::now() < Deadline) {
            xcb_generic_event_t* Event = xcb_poll_for_event(Connection);
            if (!Event) {
                if (xcb_connection_has_error(Connection))
                    break;
                pollfd Wait{xcb_get_file_descriptor(Connection), POLLIN, 0};
                poll(&Wait, 1, 100);
                continue;
            }
            const int Type = Event->response_type & 0x7f;
            if (Type == XCB_CREATE_NOTIFY) {
                // Watched from its making, before anything can be drawn.
                const auto* Created = reinterpret_cast<xcb_create_notify_event_t*>(Event);
                if (Created->parent == Root && !Created->override_redirect) {
                    xcb_damage_create(Connection, xcb_generate_id(Connection), Created->window,
                                      XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    // Asked after the damage is watched: a window not yet
                    // viewable has shown nothing that could have been missed.
                    xcb_get_window_attributes_reply_t* State = xcb_get_window_attributes_reply(
                        Connection, xcb_get_window_attributes(Connection, Created->window), nullptr);
                    Missed = Missed
                             || (State && State->map_state == XCB_MAP_STATE_VIEWABLE && ProgramsOwn(Created->window));
                    std::free(State);
                    Windows.push_back(Created->window);
                }
            } else if (Type == DamageEvent) {
                const auto Now = TClock::now();
                const auto* Drawn = reinterpret_cast<xcb_damage_notify_event_t*>(Event);
                if (std::find(Windows.begin(), Windows.end(), Drawn->drawable) != Windows.end()
                    && ProgramsOwn(Drawn->drawable))
                    Seconds = std::chrono::duration<double>(Now - Start).count();
            }
            std::free(Event);
        }
        if (!Seconds && !Missed)
            std::fprintf(stderr, "%s: %zu top-level windows made, none drawn into within 30 s\n", Command[0].c_str(),
                         Windows.size());
        StopGroup(Program);
        return Seconds;
    }

    // The program names its windows (WM_CLASS) before it shows them; the
    // window manager's frames around them, made beside them, have no name.
    bool ProgramsOwn(xcb_window_t Window)
    {
        xcb_get_property_reply_t* Class = xcb_get_property_reply(
            Connection, xcb_get_property(Connection, 0, Window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr);
        const bool Named = Class && xcb_get_property_value_length(Class) > 0;
        std::free(Class);
        return Named;
    }

    // Events of an earlier start, once the server has handled all that went before.
    void Drain()
    {
        std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
        while (xcb_generic_event_t* Event = xcb_poll_for_event(Connection))
            std::free(Event);
    }

    pid_t Server = -1, Bus = -1, WindowManager = -1;
    std::string Display, BusAddress;
    xcb_connection_t* Connection = nullptr;
    xcb_window_t Root = 0;
    int DamageEvent = -1;
    bool Missed = false;
};

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

void BM_StartVsMinimal(benchmark::State& State)
{
    const TCommand Program = CommandFrom("WERTSPIEGEL_BENCH_PROGRAM", {WERTSPIEGEL_PROGRAM});
    const TCommand Minimal = CommandFrom("WERTSPIEGEL_BENCH_MINIMAL", {WERTSPIEGEL_WINDOW_SPEED, "--minimal"});
    TDesktop Desktop;
    if (!Desktop.Ready) {
        State.SkipWithError("no Xvfb with openbox and a session bus (Xvfb, openbox, dbus-daemon)");
        return;
    }
    // Once each first: the libraries and fonts into the page cache.
    if (!Desktop.TimeToShown(Program) || !Desktop.TimeToShown(Minimal)) {
        State.SkipWithError("a window was not shown within 30 s");
        return;
    }
    std::vector<double> ProgramTimes, MinimalTimes;
    for (auto _ : State) {
        const std::optional<double> Ours = Desktop.TimeToShown(Program);
        const std::optional<double> Reference = Desktop.TimeToShown(Minimal);
        if (!Ours || !Reference) {
            State.SkipWithError("a window was not shown within 30 s");
            return;
        }
        ProgramTimes.push_back(*Ours);
        MinimalTimes.push_back(*Reference);
        State.SetIterationTime(*Ours);
    }
    State.counters["program_ms"] = Median(ProgramTimes) * 1000;
    State.counters["minimal_ms"] = Median(MinimalTimes) * 1000;
    State.counters["ratio"] = Median(ProgramTimes) / Median(MinimalTimes);
    State.counters["restarts"] = Desktop.Restarts;
}
BENCHMARK(BM_StartVsMinimal)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
