"""The declarations check-naming.py reads outside functions: data members, constants and
globals. A text scan over code whose comments and literals are blanked: it walks the
namespace and class scopes, splits them into statements and reads the plain ones.
"""
import re

CLASS_KEY = re.compile(r"(?:^|[\s;{}])(?P<key>class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?"
                       r"(?:alignas\s*\([^)]*\)\s*)?(?P<name>\w+)?[^;{}()]*$")
ENUM_HEAD = re.compile(r"\benum\b")
NAMESPACE_HEAD = re.compile(r"^(?:inline\s+)?namespace\b[\w:\s]*$|^extern\s*$")
ACCESS = re.compile(r"\b(public|protected|private)\s*:(?!:)")
NOT_DATA = re.compile(r"^(?:using|typedef|friend|static_assert|template|enum|namespace|return|"
                      r"class|struct|union|operator|explicit|virtual|concept|export|module|"
                      r"[A-Z][A-Z0-9]*_[A-Z0-9_]*\b)")
NAME_AT_END = re.compile(r"(?P<name>[A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)*(?::\s*\d+\s*)?$")
INITIALISER = re.compile(r"=.*$|\{\}.*$", re.S)
DECLARATION = re.compile(r"[\w>*&]\s+[*&]*\s*\w+(?:\s*\[[^\]]*\])*(?:\s*:\s*\d+)?$|[*&]\s*\w+$")

EVENT = re.compile(r"On[A-Z]\w*$")
VIRTUAL = re.compile(r"\b(?:virtual|override)\b")


class Declaration:
    """A data declaration: where it stands (`namespace` or `class`), its access, its
    specifiers and its name."""

    def __init__(self, scope, access, text, name, at, hidden):
        self.scope, self.access, self.text, self.name, self.at = scope, access, text, name, at
        self.in_anonymous_namespace = hidden

    @property
    def is_file_local(self):
        """A global seen only by its own source: in an anonymous namespace, or `static`."""
        return self.in_anonymous_namespace or self.is_static

    @property
    def is_static(self):
        return re.search(r"\bstatic\b", self.text) is not None

    @property
    def is_constant(self):
        head = strip_templates(self.text.split("=")[0])
        return re.search(r"\bconstexpr\b", head) is not None or (
            re.search(r"\bconst\b", head) is not None and not re.search(r"[*&]\s*(?:\w+\s*)?$", head.strip())
            and re.search(r"\bconst\s*[*&]", head) is None)

    @property
    def is_thread_local(self):
        return re.search(r"\bthread_local\b", self.text) is not None


class Scope:
    """A class or namespace body: its declarations, whether it has a private or protected
    part and whether it declares virtual methods."""

    def __init__(self, kind, name, key=""):
        self.kind, self.name, self.key = kind, name, key
        self.declarations, self.has_hidden, self.has_virtual = [], False, False


def strip_templates(text):
    """The text without template argument lists, so `std::function<void(int)>` reads as a type."""
    previous = None
    while previous != text:
        previous = text
        text = re.sub(r"<[^<>;{}]*>", " ", text)
    return text


def split_top_level(text):
    """The text's comma-separated parts, commas inside brackets kept."""
    parts, depth, current = [], 0, ""
    for c in text:
        depth += (c in "([{") - (c in ")]}")
        if c == "," and depth == 0:
            parts.append(current)
            current = ""
        else:
            current += c
    return parts + [current]


def declarators(statement):
    """The names a data statement declares, or none when it is not a plain data declaration."""
    text = strip_templates(statement).strip()
    if not text or NOT_DATA.match(text) or "operator" in text:
        return []
    names = []
    for i, part in enumerate(split_top_level(text)):
        head = INITIALISER.sub("", part).strip()
        head = re.sub(r"\{[^{}]*\}$", "", head).strip()
        if "(" in head:
            if i == 0:
                return []  # a function
            head = re.sub(r"\(.*$", "", head).strip()
        if i == 0 and not DECLARATION.search(head):
            return []
        m = NAME_AT_END.search(head)
        if m:
            names.append(m.group("name"))
    return names


def is_member_initialiser(head):
    """A brace inside a constructor's initialiser list: `TName() : FValue{0} {`."""
    text = strip_templates(head)
    return re.search(r"\)\s*(?:noexcept\s*)?:(?!:)", text) is not None and re.search(r"\w\s*$", text) is not None \
        and re.search(r"\b(?:const|override|final|noexcept|mutable)\s*$", text) is None


def matching_brace(code, at):
    depth = 0
    for i in range(at, len(code)):
        if code[i] == "{":
            depth += 1
        elif code[i] == "}":
            depth -= 1
            if depth == 0:
                return i
    return len(code) - 1


def enter_block(code, at, head, scope, scopes, access, hidden):
    """Reads the braces opening at `at`: a nested class or namespace is walked; the text to
    add to the statement is returned, or None when the block ends the statement (a function)."""
    close = matching_brace(code, at)
    klass = CLASS_KEY.search(" " + head) if not ENUM_HEAD.search(head) else None
    if klass and "(" not in head and "=" not in head:
        inner = Scope("class", klass.group("name") or "", klass.group("key"))
        walk(code, at + 1, close, inner, scopes, "private" if klass.group("key") == "class" else "public")
        scopes.append(inner)
        return " "
    if NAMESPACE_HEAD.match(head):
        anonymous = re.fullmatch(r"(?:inline\s+)?namespace", head) is not None
        walk(code, at + 1, close, scope, scopes, access, hidden or anonymous)
        return None
    if ENUM_HEAD.search(head):
        return " "
    if is_member_initialiser(head) or "(" not in strip_templates(head).split("=")[0]:
        return " {} "  # an initialiser
    return None


def access_at(code, at, end, statement):
    """The access a `public:` (and so on) ending at the colon `at` gives, or None."""
    m = ACCESS.search(statement + ":")
    if not m or (at + 1 < end and code[at + 1] == ":") or (at > 0 and code[at - 1] == ":"):
        return None
    return m.group(1)


def declares_virtual(statement):
    """A virtual method other than the destructor, which only lets a record be deleted through its base."""
    return "(" in statement and "~" not in statement and VIRTUAL.search(statement) is not None


def walk(code, begin, end, scope, scopes, access, hidden=False):
    """Reads the statements of one scope in code[begin:end]; nested scopes are read in turn."""
    statement, start, i = "", begin, begin
    while i < end:
        c = code[i]
        if c in "{;" and scope.kind == "class" and declares_virtual(statement):
            scope.has_virtual = True
        if c == "{":
            added = enter_block(code, i, statement.strip(), scope, scopes, access, hidden)
            i = matching_brace(code, i) + 1
            if added is None:
                statement, start = "", i
            else:
                statement += added
            continue
        label = access_at(code, i, end, statement) if c == ":" and scope.kind == "class" else None
        if c == ";":
            read(statement, start, scope, access, hidden)
            statement, start = "", i + 1
        elif label:
            access, statement, start = label, "", i + 1
            scope.has_hidden |= label != "public"
        else:
            if not statement.strip():
                start = i
            statement += c
        i += 1


def read(statement, start, scope, access, hidden):
    """Adds the data a statement declares to its scope; a leading macro call is passed over."""
    text = re.sub(r"^\s*(?:[A-Z][A-Z0-9_]*\([^;]*?\)\s*)+(?=\w)", "", statement)
    text = re.sub(r"\[\[[^\]]*\]\]", " ", text).strip()
    if not text:
        return
    for name in declarators(text):
        scope.declarations.append(Declaration(scope.kind, access, text, name, start, hidden))


def scopes_of(code):
    """Every scope of the file: the file's namespace scope first, then each class."""
    top = Scope("namespace", "")
    scopes = [top]
    walk(code, 0, len(code), top, scopes, "public")
    return scopes


FIELD = re.compile(r"F[A-Z0-9]\w*$")
TRAILING = re.compile(r"[a-z]\w*_$")
CONSTANT = re.compile(r"k[A-Z0-9]\w*$")
GLOBAL = re.compile(r"g[A-Z0-9]\w*$")
THREAD_LOCAL = re.compile(r"t[A-Z0-9]\w*$")
CAPITALS = re.compile(r"[A-Z][A-Z0-9_]*$")
RESOURCE_STRING = re.compile(r"S[A-Z]\w*$")
VALUE_PREFIX = re.compile(r"(?P<prefix>[a-z]{1,3})[A-Z0-9]\w*$")
PASCAL_CASE = re.compile(r"[A-Z]\w*$")
# Headers whose constants give value families their members: the platform's and the engine's.
FAMILY_HEADERS = ("platform/", "qelvaron/")
ENUMERATION = re.compile(r"\benum\b[^;{}()]*\{(?P<body>[^{}]*)\}")
GDIP_WRAPPER_FIELD = re.compile(r"native[A-Z]\w*$|lastResult$|lastError$")
# Folders whose private members end in `_`: the engine, the painter helpers, tests and benchmarks.
TRAILING_FOLDERS = ("qelvaron/", "platform/gdi/", "platform/gdiplus/", "tests/", "bench/")
# The shared engine interface: its names are fixed where the binding and the engine meet.
ENGINE_INTERFACE = ("engine/EngineInterface.h", "engine/EngineRecords.h")


class Tree:
    """What the checks need from the whole tree: each form's components, by the form's
    class, the names declared `extern`, the constants of each value prefix, and the fields
    each class publishes as properties."""

    def __init__(self, forms, published, families, properties):
        self.forms, self.published, self.families, self.properties = forms, published, families, properties


def form_components(text):
    """The form's class and the names of the components its text form holds."""
    objects = re.findall(r"^\s*(?:object|inherited|inline)\s+(\w+)\s*:\s*(\w+)", text, re.M)
    return (objects[0][1], {name for name, _ in objects[1:]}) if objects else (None, set())


def field_properties(text):
    """The fields a `KES_PUBLISHED_CPP(TName)` block binds as properties (`&TName::Active`)."""
    found = {}
    for m in re.finditer(r"KES_PUBLISHED_CPP\((\w+)\)\s*\{", text):
        body = text[m.end():matching_brace(text, m.end() - 1)]
        owners = {m.group(1)} | set(re.findall(r"using\s+(\w+)\s*=\s*" + m.group(1) + r"\s*;", body))
        for owner in owners:
            found.setdefault(m.group(1), set()).update(re.findall(r"&" + owner + r"::(\w+)\b(?!\s*\()", body))
    return found


def published_globals(scopes):
    """The globals declared `extern`: a unit's published variables, or the system's (`environ`)."""
    return {d.name for d in scopes[0].declarations if re.search(r"\bextern\b", d.text)}


def member_problem(path, scope, d, tree):
    if path.startswith(("tests/", "bench/")):
        return None  # a fixture shares its members with the test bodies
    if scope.key != "class" and not scope.has_hidden and not scope.has_virtual:
        return None  # a record: its fields are its interface
    if EVENT.match(d.name) or d.name in tree.forms.get(scope.name, ()) or d.name in tree.properties.get(scope.name, ()):
        return None  # a published event or field property, or a component its text form names
    if path.startswith("graphics/VadGDIP") and GDIP_WRAPPER_FIELD.match(d.name):
        return None  # the GDI+ wrappers' handle and status, which callers pass between wrappers
    if d.access == "public":
        remedy = "; a struct with virtual methods is no record" if scope.has_virtual else " or the type a struct"
        return f"public data member `{scope.name}::{d.name}` (make it a private `F` field{remedy})"
    if FIELD.match(d.name) or (path.startswith(TRAILING_FOLDERS) and TRAILING.match(d.name)):
        return None
    return f"member `{scope.name}::{d.name}` is not `FName`"


def constant_problem(path, d, tree):
    name = d.name
    if CONSTANT.match(name) or RESOURCE_STRING.match(name) or name in tree.published:
        return None
    if CAPITALS.match(name):
        return None  # a platform spelling (`WM_JOBDONE`, `IID`) or a table's notation (`MOVB`)
    if path.startswith("platform/") and path.endswith(".h") and (PASCAL_CASE.match(name) or VALUE_PREFIX.match(name)):
        return None  # the platform's own spellings: `PixelFormat32bppARGB`, `clRed`, the dialogs' `chx1`
    if path in ENGINE_INTERFACE:
        return None
    prefix = VALUE_PREFIX.match(name)
    if prefix and tree.families.get(prefix.group("prefix"), 0) > 1:
        return None  # one of a family of values, prefixed like enumeration values (`cdOk`)
    return f"constant `{name}` is not `kName`"


def static_problem(path, d, tree):
    """A class's own global: named like one, except in a test's fixture, which shares it."""
    return None if path.startswith(("tests/", "bench/")) else global_problem(d, tree)


def global_problem(d, tree):
    wanted = THREAD_LOCAL if d.is_thread_local else GLOBAL
    if wanted.match(d.name) or (d.scope == "namespace" and not d.is_file_local) or d.name in tree.published:
        return None  # a unit's global, which other units use by the unit's name (`FrmMain`)
    return f"global `{d.name}` is not `{'tName' if d.is_thread_local else 'gName'}`"


def constants_of(scopes):
    return [d for s in scopes for d in s.declarations if (s.kind == "namespace" or d.is_static) and d.is_constant]


def enumerators(code):
    """The names of the values the code's enumerations declare."""
    return [name for m in ENUMERATION.finditer(code) for name in re.findall(r"(?:^|,)\s*(\w+)", m.group("body"))]


def value_families(scopes_by_path, enumerator_names):
    """How many values carry each prefix: the tree's enumeration values, and the constants of the
    platform's and the engine's headers. A constant elsewhere may join a family, never found one."""
    names = list(enumerator_names)
    for path, scopes in scopes_by_path.items():
        if path.startswith(FAMILY_HEADERS) and path.endswith(".h"):
            names += [d.name for d in constants_of(scopes)]
    families = {}
    for name in names:
        prefix = VALUE_PREFIX.match(name)
        if prefix:
            families[prefix.group("prefix")] = families.get(prefix.group("prefix"), 0) + 1
    return families


def declaration_problems(path, scopes, tree):
    """(offset, message) for each member, constant and global that breaks the convention."""
    found = []
    for scope in scopes:
        for d in scope.declarations:
            if scope.kind == "class" and not (d.is_static and d.is_constant):
                problem = member_problem(path, scope, d, tree) if not d.is_static else static_problem(path, d, tree)
            elif d.is_constant:
                problem = constant_problem(path, d, tree)
            else:
                problem = global_problem(d, tree)
            if problem:
                found.append((d.at, problem))
    return found
