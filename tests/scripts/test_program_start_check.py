"""scripts/check-program-start.py on small trees of its own: a program started another way than
platform/rtl/ProgramStart fails it, naming the file and line; the same tree without it passes.

  python3 -m unittest discover -s tests/scripts
"""
import unittest

from test_checks import CheckTest

SCRIPT = "check-program-start.py"


class ProgramStartTest(CheckTest):
    """Programs start only through StartProgram, except at the sites the exception list names
    with a reason."""

    TREE = {
        "platform/rtl/ProgramStart.cpp": ("#include <spawn.h>\nint StartProgram() {\n"
                                          "  return posix_spawnp(nullptr, \"sh\", 0, 0, 0, 0);\n}\n"),
        "lib/Opener.cpp": ('#include "platform/rtl/ProgramStart.h"\n'
                           "void Open(Widget& w) {\n  StartProgram(\"xdg-open\", {});\n"
                           "  w.system(1);\n  w.Clone()->fork(2);\n  QLocale::system();\n"
                           "  Widget& clone = *w.Clone();\n  Use(clone, &clone);\n"
                           "  utsname system{};\n  uname(&system);\n"
                           "  // fork() in a comment\n  Log(\"popen(x)\");\n}\n"),
        "tests/lib/OpenerTest.cpp": "void Start() { if (fork() == 0) execl(\"/bin/true\", \"true\", nullptr); }\n",
        "bench/StartBench.cpp": "void Start() { system(\"true\"); }\n",
        "scripts/check-program-start-exceptions.txt": "# none\n",
    }
    FAULTS = [
        ("a spawn", "  posix_spawn(&pid, path, nullptr, nullptr, argv, environ);\n"),
        ("a spawn on the path", "  posix_spawnp(&pid, name, &actions, nullptr, argv, environ);\n"),
        ("a fork", "  if (fork() == 0) _exit(0);\n"),
        ("a fork of the global scope", "  const pid_t child = ::fork();\n"),
        ("a vfork", "  vfork();\n"),
        ("a clone", "  clone(Run, stack, SIGCHLD, nullptr);\n"),
        ("a raw clone", "  syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0);\n"),
        ("a raw exec", "  syscall(SYS_execve, path, argv, environ);\n"),
        ("an exec", "  execvp(argv[0], argv);\n"),
        ("an exec with its environment", "  execle(path, path, nullptr, environment);\n"),
        ("a shell command", "  std::system(\"lpstat -d\");\n"),
        ("a shell command read", "  FILE* pipe = popen(command, \"r\");\n"),
        ("Qt's process", "  QProcess process;\n"),
        ("a pointer to a spawn", "  auto start = &posix_spawn;\n"),
        ("a fork kept as a value", "  std::function<pid_t()> copy = fork;\n"),
        ("an exec handed on", "  Call(execv, path, argv);\n"),
        ("the global shell command as a value", "  Run(&::system, command);\n"),
        ("the C library's inner fork", "  _Fork();\n"),
        ("the C library's inner clone", "  __clone(Run, stack, SIGCHLD, nullptr);\n"),
        ("a macro for a spawn", "  #define START posix_spawnp\n"),
        ("a raw clone's number kept", "  const long copy = SYS_clone;\n"),
        ("a word expansion, which runs a shell", "  wordexp(text, &words, 0);\n"),
        ("a wait of its own", "  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}\n"),
        ("a wait for any child", "  wait4(-1, &status, 0, nullptr);\n"),
        ("a wait by id", "  waitid(P_PID, pid, &info, WEXITED);\n"),
    ]

    def with_line(self, line):
        text = self.TREE["lib/Opener.cpp"].replace("  w.system(1);\n", line + "  w.system(1);\n")
        return {**self.TREE, "lib/Opener.cpp": text}

    def test_a_program_started_another_way_is_found(self):
        self.assert_passes(SCRIPT, self.TREE)
        for what, line in self.FAULTS:
            with self.subTest(what):
                self.assert_fails(SCRIPT, self.with_line(line), "lib/Opener.cpp:4")

    def test_a_listed_site_passes_and_a_stale_or_unexplained_one_fails(self):
        tree = self.with_line("  execvp(argv[0], argv);\n")
        listed = {"scripts/check-program-start-exceptions.txt": "lib/Opener.cpp execvp: the reason\n"}
        self.assert_passes(SCRIPT, {**tree, **listed})
        self.assert_fails(SCRIPT, {**self.TREE, **listed}, "scripts/check-program-start-exceptions.txt:1")
        unexplained = {"scripts/check-program-start-exceptions.txt": "lib/Opener.cpp execvp:\n"}
        self.assert_fails(SCRIPT, {**tree, **unexplained}, "scripts/check-program-start-exceptions.txt:1")


if __name__ == "__main__":
    unittest.main()
