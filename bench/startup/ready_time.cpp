// Measures when programs are ready: started side by side, in turns, each is timed from its start
// until its CPU time stops growing (no growth for the quiet time), and then ended. Prints the
// median time to ready and the CPU time spent by then for each, and their ratios to the first.
//
//   bench_ready_time [--runs N] [--quiet MS] -- NAME PROGRAM ARGS... [-- NAME PROGRAM ARGS...]...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
    std::string name;
    std::vector<std::string> argv;
    std::vector<double> ready;
    std::vector<double> cpu;
};

// CPU time of every thread of `pid` so far, in seconds; negative once the process is gone.
double cpuSeconds(pid_t pid) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    bool any = false;
    for (const auto& task : fs::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "schedstat");
        unsigned long long ns = 0;
        if (in >> ns) {
            total += static_cast<double>(ns) / 1e9;
            any = true;
        }
    }
    return any ? total : -1;
}

// Runs the program once; false when it ended by itself before it was ready.
bool measure(Program& program, double quietSeconds) {
    std::vector<char*> argv;
    for (std::string& arg : program.argv)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        execvp(argv[0], argv.data());
        std::perror(argv[0]);
        _exit(127);
    }
    double lastCpu = 0;
    Clock::time_point lastGrowth = start;
    bool ended = false;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        const double cpu = cpuSeconds(pid);
        const Clock::time_point now = Clock::now();
        if (cpu > lastCpu) {
            lastCpu = cpu;
            lastGrowth = now;
        } else if (std::chrono::duration<double>(now - lastGrowth).count() >= quietSeconds) {
            break;
        }
        if (std::chrono::duration<double>(now - start).count() > 30)
            break;
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    program.ready.push_back(std::chrono::duration<double>(lastGrowth - start).count());
    program.cpu.push_back(lastCpu);
    return !ended;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int usage() {
    std::fprintf(stderr, "usage: bench_ready_time [--runs N] [--quiet MS] -- NAME PROGRAM "
                         "ARGS... [-- NAME PROGRAM ARGS...]...\n");
    return 64;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 10;
    double quiet = 0.5;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--quiet") == 0 && i + 1 < argc)
            quiet = std::atof(argv[++i]) / 1000;
        else
            return usage();
    }
    std::vector<Program> programs;
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            programs.emplace_back();
            continue;
        }
        Program& program = programs.back();
        if (program.name.empty())
            program.name = argv[i];
        else
            program.argv.emplace_back(argv[i]);
    }
    if (programs.empty() || runs < 1)
        return usage();
    for (const Program& program : programs)
        if (program.argv.empty())
            return usage();
    int failed = 0;
    for (int run = 0; run < runs; ++run)
        for (Program& program : programs)
            if (!measure(program, quiet)) {
                std::fprintf(stderr, "%s ended before it was ready\n", program.name.c_str());
                ++failed;
            }
    const double firstReady = median(programs.front().ready);
    const double firstCpu = median(programs.front().cpu);
    std::printf("%-14s %10s %10s %8s %8s\n", "", "ready (s)", "cpu (s)", "x ready", "x cpu");
    for (const Program& program : programs) {
        const double ready = median(program.ready);
        const double cpu = median(program.cpu);
        std::printf("%-14s %10.3f %10.3f %8.2f %8.2f\n", program.name.c_str(), ready, cpu,
                    firstReady > 0 ? ready / firstReady : 0, firstCpu > 0 ? cpu / firstCpu : 0);
    }
    std::printf("medians of %d runs each, taken in turns; ready: CPU time still for %.0f ms\n",
                runs, quiet * 1000);
    return failed ? 1 : 0;
}
