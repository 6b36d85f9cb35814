"""The checks .ci/run starts before the build, each run on a small tree of its own: a fault of
the kind it guards fails it, naming the file and line, and the same tree without the fault
passes.

  python3 -m unittest discover -s tests/scripts
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


class Tree:
    """A tree in a temporary folder with the scripts and the layout file beside its files, as a
    git checkout."""

    def __init__(self, files):
        self.root = tempfile.mkdtemp()
        shutil.copytree(os.path.join(ROOT, "scripts"), os.path.join(self.root, "scripts"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        shutil.copy(os.path.join(ROOT, ".clang-format"), self.root)
        for path, text in files.items():
            os.makedirs(os.path.join(self.root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(self.root, path), "w", encoding="utf-8") as f:
                f.write(text)
        subprocess.run(["git", "init", "-q"], cwd=self.root, check=True)

    def run(self, script):
        """The script's exit code and what it printed."""
        runner = [sys.executable] if script.endswith(".py") else ["bash"]
        done = subprocess.run(runner + [f"scripts/{script}"], cwd=self.root, capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr

    def remove(self):
        shutil.rmtree(self.root)


class CheckTest(unittest.TestCase):
    def run_check(self, script, files):
        tree = Tree(files)
        try:
            return tree.run(script)
        finally:
            tree.remove()

    def assert_passes(self, script, files):
        code, output = self.run_check(script, files)
        self.assertEqual(code, 0, output)

    def assert_fails(self, script, files, place):
        """The check fails on files, naming place ("path:line")."""
        code, output = self.run_check(script, files)
        self.assertEqual(code, 1, output)
        self.assertIn(place + ":", output)


BUTTON_HEADER = """#pragma once
namespace vad {
class TButton {
 public:
  int Width() const;
  static int gCount;
  struct TPart {
    int Size() const;
  };
};
}  // namespace vad
"""
BUTTON_SOURCE = """#include "lib/buttons/Button.h"
namespace vad {
int TButton::Width() const { return 1; }
int TButton::gCount = 0;
}  // namespace vad
"""
# A ribbon that uses the button without defining any of its members.
RIBBON_SOURCE = """#include "lib/buttons/Button.h"
namespace vad {
class TRibbonPart : public TButton::TPart {};
const int kWidth = TButton::gCount;
int RibbonWidth(const TButton& button) { return button.Width(); }
}  // namespace vad
"""


class DefinitionsTest(CheckTest):
    TREE = {"lib/buttons/Button.h": BUTTON_HEADER, "lib/buttons/Button.cpp": BUTTON_SOURCE,
            "lib/ribbon/Ribbon.cpp": RIBBON_SOURCE}
    # Definitions of the button's members in lib/ribbon/RibbonButton with the suffix given.
    AWAY = [
        ("a method", ".cpp", "namespace vad {\n\nint TButton::Height() const { return 2; }\n}\n", 3),
        ("a method, qualified by its namespace", ".cpp", "int vad::TButton::Height() const {\n  return 2;\n}\n", 1),
        ("a constructor with an initialiser list", ".cpp",
         "namespace vad {\nTButton::TButton(int width) : FWidth{width} {}\n}\n", 2),
        ("a static member", ".cpp", "namespace vad {\nint TButton::gLimit = 3;\n}\n", 2),
        ("a nested class's method", ".cpp", "namespace vad {\nint TButton::TPart::Size() const { return 0; }\n}\n", 2),
        ("a nested class", ".cpp", "namespace vad {\nstruct TButton::TLink : TBase {};\n}\n", 2),
        ("a template method", ".cpp", "template <typename T>\nT vad::TButton::As() const { return T(); }\n", 1),
        ("a published block", ".cpp", "namespace vad {\nKES_PUBLISHED_CPP(TButton) {\n  b.Property(Width);\n}\n}\n", 2),
        ("a method in an included list", ".inc", "int vad::TButton::Depth() const { return 3; }\n", 1),
    ]

    def test_a_member_is_defined_in_its_class_folder(self):
        self.assert_passes("check-definitions.py", self.TREE)
        for what, suffix, text, line in self.AWAY:
            with self.subTest(what):
                path = "lib/ribbon/RibbonButton" + suffix
                self.assert_fails("check-definitions.py", {**self.TREE, path: text}, f"{path}:{line}")

    def test_a_folder_of_the_same_class_name_may_define_it(self):
        twin = {"lib/ribbon/Button.h": "#pragma once\nclass TButton {\n  int Height() const;\n};\n",
                "lib/ribbon/RibbonButton.cpp": "int TButton::Height() const { return 2; }\n"}
        self.assert_passes("check-definitions.py", {**self.TREE, **twin})


def library_map(rows):
    """The map's table of libraries with rows (name, links, also includes); its first row is
    line 7."""
    head = ("# Map\n\n## Libraries\n\n| library (folder) | what it is | links | also includes |\n"
            "| --- | --- | --- | --- |\n")
    return head + "".join(f"| {name} | a part | {links} | {also} |\n" for name, links, also in rows)


LINKED_ROWS = [("low", "-", "-"), ("hidden", "-", "-"), ("mid", "low; hidden (private)", "-"), ("top", "mid", "low"),
               ("topper", "top", "-")]


class LinksTest(CheckTest):
    # mid links low publicly and hidden privately; top links mid, so it reaches low but not
    # hidden; the program topper links top. top/parts/ holds headers only.
    TREE = {
        "low/CMakeLists.txt": "kes_library(low SOURCES Low.cpp)\n",
        "low/Low.h": "#pragma once\n",
        "low/Low.cpp": '#include "low/Low.h"\n',
        "hidden/CMakeLists.txt": "# Below mid, private to it.\nkes_library(hidden UNITY\n  SOURCES\n  Hidden.cpp\n)\n",
        "hidden/Hidden.h": "#pragma once\n",
        "hidden/Hidden.cpp": '#include "hidden/Hidden.h"\n',
        "mid/CMakeLists.txt": "kes_library(mid SOURCES Mid.cpp PUBLIC_LIBS low PRIVATE_LIBS hidden)\n",
        "mid/Mid.h": '#pragma once\n#include "low/Low.h"\n',
        "mid/Mid.cpp": '#include "mid/Mid.h"\n#include "hidden/Hidden.h"\n',
        "top/CMakeLists.txt": ("kes_library(top SOURCES)\n"
                               "target_sources(top PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Top.cpp)\n"
                               "target_link_libraries(top PUBLIC mid)\nadd_executable(topper main.cpp)\n"
                               "target_link_libraries(topper PRIVATE top)\n"),
        "top/Top.h": "#pragma once\n#include <mid/Mid.h>\n",
        "top/Top.cpp": '#include "Top.h"\n#include "low/Low.h"\n',
        "top/main.cpp": '#include "top/Top.h"\n',
        "top/parts/TopPart.h": '#pragma once\n#include "low/Low.h"\n',
        "docs/ARCHITECTURE.md": library_map(LINKED_ROWS),
    }
    FAULTS = [
        ("a library a linked library links privately", {"top/TopHidden.h": '\n#include "hidden/Hidden.h"\n'},
         "top/TopHidden.h:2"),
        ("a library above, from a header", {"low/LowTop.h": '#pragma once\n#include <top/Top.h>\n'}, "low/LowTop.h:2"),
        ("a header of no target's folder", {"stray/Stray.h": '#include "low/Low.h"\n'}, "stray/Stray.h:1"),
        ("a source no build file names", {"top/parts/TopPart.cpp": '#include "top/parts/TopPart.h"\n'},
         "top/parts/TopPart.cpp:1"),
        ("a links cell the build files contradict",
         {"docs/ARCHITECTURE.md": library_map(LINKED_ROWS[:2] + [("mid", "low, hidden", "-")] + LINKED_ROWS[3:])},
         "docs/ARCHITECTURE.md:9"),
        ("an also-includes cell the includes contradict",
         {"docs/ARCHITECTURE.md": library_map(LINKED_ROWS[:3] + [("top", "mid", "-")] + LINKED_ROWS[4:])},
         "docs/ARCHITECTURE.md:10"),
        ("a target with no row", {"docs/ARCHITECTURE.md": library_map(LINKED_ROWS[:4])}, "docs/ARCHITECTURE.md:1"),
        ("a row for no target", {"docs/ARCHITECTURE.md": library_map(LINKED_ROWS + [("gone", "-", "-")])},
         "docs/ARCHITECTURE.md:12"),
    ]

    def test_a_library_includes_only_what_it_links_and_what_lies_below(self):
        self.assert_passes("check-links.py", self.TREE)
        for what, fault, place in self.FAULTS:
            with self.subTest(what):
                self.assert_fails("check-links.py", {**self.TREE, **fault}, place)


class QtBoundaryTest(CheckTest):
    """Qt is included only inside platform/ and by the tests that look beneath it."""

    TREE = {
        "platform/gdi/CMakeLists.txt": "kes_library(gdi SOURCES Canvas.cpp)\n",
        "platform/gdi/Canvas.cpp": "#include <QImage>\n",
        "tests/platform/gdi/CanvasTest.cpp": "#include <QPainter>\n",
        "bench/gdi/CanvasBench.cpp": "#include <vector>\n",
    }

    def test_a_qt_include_outside_the_platform_is_found(self):
        self.assert_passes("check-private-headers.py", self.TREE)
        faults = [("a benchmark", "bench/gdi/CanvasBench.cpp"), ("a library", "app/Window.cpp"),
                  ("a test above the platform", "tests/app/WindowTest.cpp")]
        for what, path in faults:
            with self.subTest(what):
                text = "#include <vector>\n#include <QtGui/QImage>\n"
                self.assert_fails("check-private-headers.py", {**self.TREE, path: text}, path + ":2")


class EveryKindTest(CheckTest):
    """The private-header, naming and layout checks read .inc lists as they read headers."""

    TREE = {
        "lang/CMakeLists.txt": "kes_library(lang SOURCES Lang.cpp)\n",
        "lang/LangInternal.h": "// Private: the reader's tables.\n#pragma once\n",
        "lang/Lang.cpp": '#include "lang/LangInternal.h"\n',
        "glow/CMakeLists.txt": "kes_library(glow SOURCES Glow.cpp)\n",
        "glow/Glow.h": '#pragma once\n#include "glow/GlowProperties.inc"\n',
        "glow/GlowProperties.inc": "// The glow's properties.\nKES_GLOW(bool, AutoSize, false)\n",
        "glow/Glow.cpp": '#include "glow/Glow.h"\n',
    }
    FAULTS = [
        ("check-private-headers.py", "// The glow's properties.\n#include \"lang/LangInternal.h\"\n"),
        ("check-naming.py", "// The glow's properties.\nnamespace GlowParts {}\n"),
        ("check-naming.py", "// The glow's properties.\nconstexpr int limit = 3;\n"),
        ("check-format.sh", "// The glow's properties.\nKES_GLOW(bool,AutoSize,  false)\n"),
    ]

    def test_a_fault_in_an_inc_list_is_found(self):
        for script in sorted({script for script, _ in self.FAULTS}):
            self.assert_passes(script, self.TREE)
        for script, text in self.FAULTS:
            with self.subTest(text.splitlines()[1]):
                self.assert_fails(script, {**self.TREE, "glow/GlowProperties.inc": text}, "glow/GlowProperties.inc:2")


class FiringTest(CheckTest):
    """An author's handler is fired only by Fire, messages served only inside Serve, except at
    the sites the exception list names with a reason."""

    TREE = {
        "lib/Button.h": ("#pragma once\n#include <functional>\n"
                         "using TNotifyEvent = std::function<void(TButton*)>;\n"
                         "#define FIRE_IF_SET(handler, sender) if (handler) handler(sender)\nclass TButton {\n public:\n"
                         "  std::function<void(TButton*)> OnClick;\n  TNotifyEvent FOldClick;\n  void Click();\n"
                         "  void OnPaint();\n  void ShowMenu();\n};\n"),
        "lib/Handlers.cpp": ('#include "lib/Button.h"\nvoid Copy(TButton& to, TButton& from) {\n'
                             "  to.OnClick = from.OnClick;\n  TNotifyEvent kept = from.FOldClick;\n"
                             "  if (Fire(kept, &from)) to.FOldClick = kept;\n  if (to.OnClick) Fire(to.OnClick, &to);\n}\n"),
        "lib/Button.cpp": ('#include "lib/Button.h"\n#include "platform/rtl/Guard.h"\n'
                           "void TButton::Click() {\n  if (!Fire(OnClick, this)) return;\n  OnPaint();\n}\n"
                           "void TButton::ShowMenu() {\n  if (!Serve([&] { FMenu->Popup(1, 2); }, this)) return;\n"
                           "  if (ServeFor([&] { return MessageDlg(u\"Go?\", mtConfirmation, {mbYes}, 0); }, this) != mrYes)"
                           " return;\n}\n"),
        "tests/lib/ButtonTest.cpp": "void Press(TButton& b) { b.OnClick(&b); b.FMenu->Popup(0, 0); }\n",
        "scripts/check-firing-exceptions.txt": "# none\n",
    }
    FAULTS = [
        ("a handler fired directly", "  if (OnClick) OnClick(this);\n"),
        ("a handler fired through another object", "  if (FNext->OnClick) FNext->OnClick(FNext);\n"),
        ("a handler fired through its getter", "  Owner()->OnAction()(*this);\n"),
        ("a loop served outside Serve", "  Application->ProcessMessages();\n"),
        ("a menu served outside Serve", "  FMenu->Popup(1, 2);\n"),
        ("a handler fired through a local copy", "  auto handler = OnClick;  handler(this);\n"),
        ("a handler copied into a lambda", "  auto fire = [handler = OnClick, this] { handler(this); };\n"),
        ("a handler fired by std::invoke", "  std::invoke(FNext->OnClick, FNext);\n"),
        ("a handler fired in brackets", "  (OnClick)(this);\n"),
        ("a handler fired by its call operator", "  OnClick.operator()(this);\n"),
        ("a handler fired through a macro", "  FIRE_IF_SET(OnClick, this);\n"),
        ("a handler field named otherwise", "  if (FOldClick) FOldClick(this);\n"),
        ("a handler passed in and fired", "  auto call = [](const TNotifyEvent& event, TButton* b) { event(b); };\n"),
        ("a message loop written out", "  while (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(msg);\n"),
        ("Qt's events served", "  QCoreApplication::processEvents();\n"),
        ("a modal loop run by std::invoke", "  std::invoke(&TForm::ShowModal, form);\n"),
        ("the application's box outside Serve", "  Application->MessageBox(u\"Go?\", u\"\", 0);\n"),
        ("a dialog box outside Serve", "  MessageDlg(u\"Go?\", mtConfirmation, {mbYes}, 0);\n"),
        ("a translated box outside Serve", "  lxLang1->MessageDlg(u\"Go?\", mtWarning, {mbOK}, 0);\n"),
        ("a shown message outside Serve", "  ShowMessage(u\"Done\");\n"),
    ]

    def with_line(self, line):
        text = self.TREE["lib/Button.cpp"].replace("  OnPaint();\n", "  OnPaint();\n" + line)
        return {**self.TREE, "lib/Button.cpp": text}

    def test_a_handler_fired_or_a_loop_served_another_way_is_found(self):
        self.assert_passes("check-firing.py", self.TREE)
        for what, line in self.FAULTS:
            with self.subTest(what):
                self.assert_fails("check-firing.py", self.with_line(line), "lib/Button.cpp:6")

    def test_a_listed_site_passes_and_a_stale_one_fails(self):
        tree = self.with_line("  Application->ProcessMessages();\n")
        listed = {"scripts/check-firing-exceptions.txt": "lib/Button.cpp ProcessMessages: the reason\n"}
        self.assert_passes("check-firing.py", {**tree, **listed})
        self.assert_fails("check-firing.py", {**self.TREE, **listed}, "scripts/check-firing-exceptions.txt:1")
        unexplained = {"scripts/check-firing-exceptions.txt": "lib/Button.cpp ProcessMessages:\n"}
        self.assert_fails("check-firing.py", {**tree, **unexplained}, "scripts/check-firing-exceptions.txt:1")


class FileReadsTest(CheckTest):
    """In the folders that read files saved in place, a file is read only through ReadFileContent
    and its siblings, except at the sites the exception list names with a reason; elsewhere the
    tree is not read."""

    TREE = {
        "localisation/Lang.cpp": ('#include "localisation/Lang.h"\n#include <fstream>\n'
                                  "void TLang::Load(const String& name) {\n"
                                  "  TBytesStream stream(LoadFileBytes(name));\n  Parse(stream);\n"
                                  "  std::ofstream(\"x\") << 1;\n}\n"),
        "engine/Disc.cpp": "void Read() { std::ifstream image(\"disc.iso\"); }\n",
        "scripts/check-file-reads-exceptions.txt": "# none\n",
    }
    FAULTS = [
        ("a file stream opened for reading", "  TFileStream raw(name, fmOpenRead | fmShareDenyWrite);\n"),
        ("an input file stream", "  std::ifstream raw(StringToUtf8(name));\n"),
        ("fopen", "  FILE* raw = fopen(StringToUtf8(name).c_str(), \"rb\");\n"),
        ("a Qt file", "  QFile raw(Qt(name)); raw.open(QIODevice::ReadOnly);\n"),
        ("open() for reading", "  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);\n"),
        ("the raw bytes", "  ReadRegularFile(name, 1 << 20, bytes);\n"),
    ]

    def with_line(self, line):
        text = self.TREE["localisation/Lang.cpp"].replace("  Parse(stream);\n", "  Parse(stream);\n" + line)
        return {**self.TREE, "localisation/Lang.cpp": text}

    def test_a_file_read_another_way_is_found(self):
        self.assert_passes("check-file-reads.py", self.TREE)
        for what, line in self.FAULTS:
            with self.subTest(what):
                self.assert_fails("check-file-reads.py", self.with_line(line), "localisation/Lang.cpp:6")

    def test_a_folder_opened_or_bytes_in_memory_are_no_file_read(self):
        for what, line in [("a folder opened to watch it", "  const int fd = open(dir, O_RDONLY | O_DIRECTORY);\n"),
                           ("bytes in memory as a device", "  QBuffer buffer(&bytes); buffer.open(QIODevice::ReadOnly);\n")]:
            with self.subTest(what):
                self.assert_passes("check-file-reads.py", self.with_line(line))

    def test_a_listed_site_passes_and_a_stale_one_fails(self):
        tree = self.with_line("  std::ifstream table(\"/proc/locks\");\n")
        listed = {"scripts/check-file-reads-exceptions.txt": "localisation/Lang.cpp ifstream: the system's table\n"}
        self.assert_passes("check-file-reads.py", {**tree, **listed})
        self.assert_fails("check-file-reads.py", {**self.TREE, **listed}, "scripts/check-file-reads-exceptions.txt:1")
        unexplained = {"scripts/check-file-reads-exceptions.txt": "localisation/Lang.cpp ifstream:\n"}
        self.assert_fails("check-file-reads.py", {**tree, **unexplained}, "scripts/check-file-reads-exceptions.txt:1")


class PrivateMountsTest(CheckTest):
    """A mount namespace of a test's own is taken only through TPrivateMounts, except at the sites
    the exception list names with a reason (forked children)."""

    TREE = {
        "tests/support/PrivateMounts.h": "TPrivateMounts() { unshare(CLONE_NEWNS); }\n",
        "tests/e2e/SaveTest.cpp": ("void Save() {\n  const kes_test::TPrivateMounts own;\n"
                                   "  if (!own.Made()) return;\n  Fixture.unshare(CLONE_NEWNS);\n"
                                   "  // unshare(CLONE_NEWNS) in a comment\n}\n"),
        "scripts/check-private-mounts-exceptions.txt": "# none\n",
    }
    FAULTS = [
        ("an unshare", "  if (unshare(CLONE_NEWNS) != 0) return;\n"),
        ("an unshare of the global scope with more", "  ::unshare(CLONE_NEWPID | CLONE_NEWNS);\n"),
        ("a raw unshare", "  syscall(SYS_unshare, CLONE_NEWNS);\n"),
    ]

    def with_line(self, line):
        text = self.TREE["tests/e2e/SaveTest.cpp"].replace("  if (!own", line + "  if (!own")
        return {**self.TREE, "tests/e2e/SaveTest.cpp": text}

    def test_a_private_mount_namespace_taken_another_way_is_found(self):
        self.assert_passes("check-private-mounts.py", self.TREE)
        for what, line in self.FAULTS:
            with self.subTest(what):
                self.assert_fails("check-private-mounts.py", self.with_line(line), "tests/e2e/SaveTest.cpp:3")

    def test_a_listed_site_passes_and_a_stale_one_fails(self):
        tree = self.with_line("  if (unshare(CLONE_NEWNS) != 0) _exit(77);\n")
        listed = {"scripts/check-private-mounts-exceptions.txt": "tests/e2e/SaveTest.cpp unshare: in a child\n"}
        self.assert_passes("check-private-mounts.py", {**tree, **listed})
        self.assert_fails("check-private-mounts.py", {**self.TREE, **listed},
                          "scripts/check-private-mounts-exceptions.txt:1")
