#!/usr/bin/env python3
"""Benchmark input generator: writes deterministic, realistic Aldor source text.

Usage: gen_bench_source.py SIZE_MB OUT [--parsable] [--crlf] [--seed N]

SIZE_MB may be fractional (0.1 is about 100 KB); the file is a little longer than asked, since
it always ends after a whole top-level item. The same arguments always give the same bytes.

Without --parsable the text uses the whole lexical range of the language as real sources do:
piled (indentation-based) definitions, #include and #pile lines, escapes with '_', every
operator and bracket, radix and exponent numbers, multi-line strings, tabs, non-ASCII bytes in
comments. With --parsable every construct is one the project's grammar accepts: top-level
items separated by ';', comments and '+++' lines only before items, '++' lines only after a
';', curly blocks nested a few levels deep, and short operand lists, so that neither the
parser's fixed stack nor a syntax error stops the parse.

Making 50 MB or more item by item in Python would take seconds, so the generator makes a pool
of distinct top-level items (fresh for small files) and then draws the file from that pool.
"""
import random
import sys

# Items generated one by one; above this the file is drawn from a pool of this many items.
POOL_ITEMS = 6000

NAMES = ["x", "y", "z", "n", "m", "i", "j", "k", "acc", "total", "count", "index", "value",
         "result", "left", "right", "node", "tree", "elem", "key", "coeff", "degree", "poly",
         "vec", "buf", "len", "first", "rest", "empty?", "zero?", "one?", "member?", "reverse!",
         "map!", "set!", "sum%", "%", "coerce", "retract", "apply", "bracket", "generator",
         "print", "concat", "next", "prev", "lo", "hi", "mid", "step", "width", "height",
         "leadingCoefficient", "reductum", "gcd", "lcm", "factorial", "fib", "sqrt", "abs"]
TYPES = ["Integer", "String", "Boolean", "MachineInteger", "SingleInteger", "DoubleFloat",
         "Character", "TextWriter", "List Integer", "List MachineInteger", "%", "R", "S", "T",
         "Array Integer", "Generator R", "Tuple T", "Fraction Integer", "Polynomial R",
         "Record(key: String, value: R)", "Union(int: Integer, str: String)", "Cross(R, S)"]
CATEGORIES = ["Ring", "Field", "OrderedSet", "BasicType", "Monoid", "Group", "Module R",
              "Category", "PrimitiveType", "LinearAggregate R", "IntegralDomain"]
DOMAINS = ["Stack", "Queue", "Matrix", "Vector", "Poly", "Complex", "Interval", "Graph",
           "Counter", "Buffer", "Modular", "Dual"]
WORDS = ["the", "a", "of", "returns", "value", "given", "for", "each", "element", "list",
         "computes", "integer", "result", "is", "when", "empty", "otherwise", "and", "from",
         "sum", "product", "first", "last", "index", "starting", "at", "zero", "one", "count"]
BINOPS = ["+", "-", "*", "/", "**", "^", "=", "~=", "<", ">", "<=", ">=", "<<", ">>", "quo",
          "rem", "mod", "and", "or", "\\/", "/\\", "..", "by", "\\", "+-", "has", "case",
          "is", "isnt"]
# Operator-heavy arithmetic is far more common than the exotic operators.
COMMON_BINOPS = ["+", "-", "*", "+", "-", "*", "=", "<", ">", "<=", ">=", "~=", "quo", "rem",
                 "and", "or", ".."]
# Operators and words of the lexicon that only the non-parsable text uses.
EXTRA_TOKENS = ["::", ":*", "{|", "|}", "[|", "|]", "(|", "|)", "`", "&", "||", "...",
                "let", "rule", "ref", "but", "throw", "<-", "=>", "@"]
NON_ASCII = ["\u00e9", "\u00fc", "\u2192", "\u03bb", "\u00df"]


class Gen:
    """One generator state; `parsable` restricts it to constructs the grammar accepts."""

    def __init__(self, rng, parsable):
        self.r = rng
        self.parsable = parsable
        self.open_blocks = 0

    # -- lexical pieces ---------------------------------------------------------------------

    def name(self):
        return self.r.choice(NAMES)

    def type_(self):
        return self.r.choice(TYPES)

    def integer(self):
        r, k = self.r, self.r.random()
        if k < 0.70:
            return str(r.randint(2, 999))
        if k < 0.85:
            return str(r.randint(1000, 10 ** 9))
        if k < 0.90:
            return "{:,}".format(r.randint(1000, 10 ** 7)).replace(",", "_")
        if k < 0.96:
            return "16r%X" % r.randint(0, 65535)
        return r.choice(["2r1011", "8r777", "36rZZ", "2r1_0000_0001"])

    def float_(self):
        r, k = self.r, self.r.random()
        if k < 0.6:
            return "%d.%d" % (r.randint(0, 999), r.randint(0, 9999))
        if k < 0.8:
            return "%d.%de%s%d" % (r.randint(1, 9), r.randint(0, 99), r.choice(["", "-", "+"]),
                                   r.randint(1, 30))
        if k < 0.9:
            return "%dE%d" % (r.randint(1, 9), r.randint(1, 12))
        return r.choice(["16rFF.8", "2r1.01", "16r.C"])

    def string(self):
        r = self.r
        words = " ".join(r.choice(WORDS) for _ in range(r.randint(0, 6)))
        if not self.parsable and r.random() < 0.03:
            words += "\n" + " ".join(r.choice(WORDS) for _ in range(r.randint(1, 5)))
        if not self.parsable and r.random() < 0.05:
            words += r.choice(["_n", "_t", "__", "_\\"])
        return '"%s"' % words

    def text(self, lo, hi):
        r = self.r
        words = [r.choice(WORDS) for _ in range(r.randint(lo, hi))]
        if r.random() < 0.2:
            words.append(r.choice(NAMES) + "(" + r.choice(NAMES) + ")")
        if not self.parsable and r.random() < 0.05:
            words.append(r.choice(NON_ASCII))
        return " ".join(words)

    def doc_lines(self, indent):
        """Comment and '+++' lines that may stand before an item."""
        r, k = self.r, self.r.random()
        if k < 0.18:
            return ["%s-- %s" % (indent, self.text(2, 10))]
        if k < 0.26:
            return ["%s+++ %s" % (indent, self.text(3, 10)) for _ in range(r.randint(1, 3))]
        if k < 0.28:
            return ["%s--" % indent, "%s-- %s" % (indent, self.text(3, 9)), "%s--" % indent]
        return []

    # -- expressions --------------------------------------------------------------------------

    def atom(self):
        k = self.r.random()
        if k < 0.58:
            return self.name()
        if k < 0.80:
            return self.integer()
        if k < 0.88:
            return self.float_()
        return self.string()

    def operand(self, depth):
        r, k = self.r, self.r.random()
        if depth >= 2 or k < 0.50:
            return self.atom()
        if k < 0.68:
            return "%s(%s)" % (self.name(), self.args(depth + 1))
        if k < 0.74:
            return "%s.%s" % (self.name(), self.name())
        if k < 0.80:
            return "(%s)" % self.expr(depth + 1)
        if k < 0.85:
            return "[%s]" % ", ".join(self.atom() for _ in range(r.randint(1, 4)))
        if k < 0.89:
            return "#%s" % self.name()
        if k < 0.92:
            return "%s %s" % (r.choice(["rep", "per", "coerce", "not"]), self.name())
        if k < 0.95:
            return "%s$%s" % (self.atom(), r.choice(["Integer", "R", "%", "MachineInteger"]))
        if k < 0.97:
            return "[%s for %s in %s | %s > 0]" % (self.name(), self.name(), self.name(), self.name())
        return "'%s'" % ", ".join(self.name() for _ in range(r.randint(1, 3)))

    def args(self, depth):
        return ", ".join(self.expr(depth) for _ in range(self.r.randint(1, 3)))

    def expr(self, depth=0):
        """An infix chain of operands; a prefix sign or 'not' only at its start."""
        r = self.r
        parts = [self.operand(depth)]
        for _ in range(r.choice([0, 0, 1, 1, 1, 2, 2, 3])):
            op = r.choice(COMMON_BINOPS) if r.random() < 0.8 else r.choice(BINOPS)
            parts += [op, self.operand(depth)]
        k = r.random()
        if k < 0.04:
            parts.insert(0, "-")
        elif k < 0.06:
            parts.insert(0, "not")
        elif k < 0.08:
            parts += ["pretend", self.type_()]
        elif k < 0.10 and depth == 0:
            parts += ["::", self.type_()] if self.parsable else ["@", self.type_()]
        if not self.parsable and r.random() < 0.05:
            parts.insert(r.randrange(len(parts) + 1), r.choice(EXTRA_TOKENS))
        return " ".join(parts)

    def range_(self):
        """A segment 'lo..hi'; a number before '..' takes a blank, or '1..' would scan as a float."""
        lo = self.name() if self.r.random() < 0.5 else self.integer()
        hi = self.name() if self.r.random() < 0.5 else self.integer()
        return "%s%s%s" % (lo, " .. " if lo[0].isdigit() else "..", hi)

    def params(self):
        return ", ".join("%s: %s" % (self.name(), self.type_()) for _ in range(self.r.randint(1, 3)))

    # -- statements inside blocks ---------------------------------------------------------

    def simple_stmt(self, item):
        """`item`: the statement stands as an item of a block, where declarations may stand; the
        body of 'then', 'else' or 'repeat' is a binding, which may not be one."""
        r, k = self.r, self.r.random()
        if k < 0.40:
            return "%s := %s" % (self.name(), self.expr())
        if k < 0.52:
            return "%s(%s)" % (self.name(), self.args(1))
        if k < 0.62 and (item or not self.parsable):
            return "local %s: %s := %s" % (self.name(), self.type_(), self.expr(1))
        if k < 0.72:
            return "return %s" % self.expr(1)
        if k < 0.78:
            return "%s.%s := %s" % (self.name(), self.name(), self.expr(1))
        if k < 0.83:
            return r.choice(["break", "iterate", "never"])
        if k < 0.88:
            return "%s: %s := %s" % (self.name(), self.type_(), self.atom())
        if k < 0.92:
            return "%s << %s << newline" % (r.choice(["stdout", "out", "err"]), self.expr(1))
        return "%s == %s" % (self.name(), self.expr(1))

    def stmt(self, depth, item=True):
        r, k = self.r, self.r.random()
        if depth >= 3 or k < 0.55:
            return self.simple_stmt(item)
        if k < 0.70:
            return "if %s then %s else %s" % (self.expr(1), self.body(depth), self.body(depth))
        if k < 0.76:
            return "if %s then %s" % (self.expr(1), self.body(depth))
        if k < 0.86:
            step = " by %d" % r.randint(2, 4) if r.random() < 0.2 else ""
            return "for %s in %s%s repeat %s" % (self.name(), self.range_(), step, self.body(depth))
        if k < 0.92:
            return "while %s repeat %s" % (self.expr(1), self.body(depth))
        if k < 0.95:
            return "for %s in %s | %s repeat %s" % (self.name(), self.name(), self.expr(1),
                                                    self.body(depth))
        if k < 0.97:
            return "generate { for %s in %s repeat yield %s }" % (self.name(), self.name(),
                                                                  self.expr(1))
        if not item and self.parsable:  # 'where' binds looser than a binding
            return self.simple_stmt(item)
        return "%s where { %s := %s; %s := %s }" % (self.expr(1), self.name(), self.atom(),
                                                    self.name(), self.atom())

    def body(self, depth):
        """What follows 'then', 'else' or 'repeat' on a line at nesting `depth`: a statement, or
        a curly block whose statements stand one level deeper."""
        if depth >= 3 or self.r.random() < 0.45:
            return self.stmt(depth + 1, item=False)
        return self.block(depth)

    def block(self, depth):
        # Lines are indented by the number of blocks open around them, which can be fewer than
        # `depth` when several statements share a line ('for ... repeat if ... then {').
        r = self.r
        self.open_blocks += 1
        indent = "    " * self.open_blocks
        lines = ["{"]
        n = r.randint(1, 5)
        for i in range(n):
            lines += self.doc_lines(indent)
            sep = ";" if i + 1 < n or r.random() < 0.3 else ""
            lines.append(indent + self.stmt(depth + 1) + sep)
        self.open_blocks -= 1
        lines.append("    " * self.open_blocks + "}")
        return "\n".join(lines)

    # -- top-level items --------------------------------------------------------------------

    def definition(self):
        r = self.r
        head = "%s(%s): %s" % (self.name(), self.params(), self.type_())
        if r.random() < 0.3:
            head = "define " + head
        if r.random() < 0.4:
            return "%s == %s" % (head, self.expr())
        return "%s == %s" % (head, self.block(0))

    def signatures(self, indent):
        """The exports of a 'with' block, each optionally followed by '++' lines."""
        r = self.r
        lines = []
        n = r.randint(1, 5)
        for i in range(n):
            lines += self.doc_lines(indent)
            args = ", ".join(r.choice(["%", "%", "R", "Integer"]) for _ in range(r.randint(1, 2)))
            if r.random() < 0.2:
                sig = "%s: %s" % (self.name(), r.choice(["%", "Integer", "Boolean"]))
            else:
                sig = "%s: (%s) -> %s" % (self.name(), args, r.choice(["%", "Boolean", "Integer"]))
            last = i + 1 == n
            lines.append(indent + sig + ("" if last else ";"))
            if not last and r.random() < 0.35:
                lines.append("%s++ %s" % (indent, self.text(3, 8)))
        return lines

    def domain(self):
        """A domain or category with a 'with' block of exports and an 'add' block."""
        r = self.r
        name = r.choice(DOMAINS) + r.choice(["", "R", "2", "%"])
        cat = r.choice(CATEGORIES)
        lines = ["%s(R: %s): %s with {" % (name, cat, r.choice(CATEGORIES))]
        lines += self.signatures("    ")
        lines.append("} == add {")
        lines.append("    Rep == %s;" % r.choice(["Record(a: R, b: Integer)", "List R", "Integer"]))
        for _ in range(r.randint(1, 4)):
            lines += self.doc_lines("    ")
            lines.append("    %s(%s): %s == %s;" % (self.name(), self.params(), self.type_(),
                                                    self.expr(1)))
        lines.append("    %s(x: %%): %% == per(rep x + 1)" % self.name())
        lines.append("}")
        return "\n".join(lines)

    def item(self):
        r, k = self.r, self.r.random()
        if k < 0.22:
            return "%s := %s" % (self.name(), self.expr())
        if k < 0.42:
            return self.definition()
        if k < 0.47:
            return self.domain()
        if k < 0.52:
            return "import from %s" % ", ".join(r.choice(TYPES) for _ in range(r.randint(1, 2)))
        if k < 0.55:
            return "macro %s == %s" % (r.choice(["I", "Z", "SI", "DF", "B"]), self.type_())
        if k < 0.60:
            return "local %s: %s := %s" % (self.name(), self.type_(), self.expr(1))
        if k < 0.64:
            return "%s: %s -> %s" % (self.name(), self.type_(), self.type_())
        if k < 0.68:
            return "%s: %s == (%s: %s): %s +-> %s" % (
                self.name(), self.type_(), self.name(), self.type_(), self.type_(), self.expr(1))
        if k < 0.72:
            return "export { %s: %s -> %s }" % (self.name(), self.type_(), self.type_())
        if k < 0.76:
            return "%s(%s) == %s" % (self.name(), self.name(), self.block(0))
        return self.stmt(0)

    def top_level(self):
        """One item with the lines before and after it, ending with a line end."""
        lines = self.doc_lines("")
        lines.append(self.item() + ";")
        if self.r.random() < 0.04:
            lines.append("++ %s" % self.text(3, 8))
        text = "\n".join(lines) + "\n"
        if self.r.random() < 0.08:
            text += "\n"
        return text

    # -- the wider text of real sources (never with --parsable) -----------------------------

    def piled_definition(self):
        """An indentation-based definition, as sources under '#pile' are written."""
        r = self.r
        ind = r.choice(["\t", "    ", "  "])
        lines = ["%s(%s): %s ==" % (self.name(), self.params(), self.type_())]
        for _ in range(r.randint(2, 6)):
            if r.random() < 0.3:
                lines.append("%sfor %s in %s repeat" % (ind, self.name(), self.range_()))
                lines.append("%s%s%s" % (ind, ind, self.simple_stmt(False)))
            elif r.random() < 0.3:
                lines.append("%sif %s then" % (ind, self.expr(1)))
                lines.append("%s%s%s" % (ind, ind, self.simple_stmt(False)))
                lines.append("%selse %s" % (ind, self.simple_stmt(False)))
            else:
                lines.append(ind + self.simple_stmt(True))
            if r.random() < 0.1:
                lines.append("%s-- %s" % (ind, self.text(2, 8)))
        return "\n".join(lines) + "\n\n"

    def free_text(self):
        r, k = self.r, self.r.random()
        if k < 0.30:
            return self.piled_definition()
        if k < 0.40:
            return r.choice(['#include "aldor"\n', '#include "aldorio"\n', "#pile\n",
                             "#library Lib \"lib.ao\"\n", "#if ALDOC\n", "#endif\n"])
        if k < 0.55:
            return "%s_%s := %s; -- %s\n" % (self.name(), self.name(), self.expr(), self.text(1, 6))
        if k < 0.65:
            return "%s(%s)_\n\t\t%s;\n" % (self.name(), self.args(1), self.expr(1))
        return self.top_level()

    def piece(self):
        if self.parsable or self.r.random() < 0.75:
            return self.top_level()
        return self.free_text()


def parse_args(argv):
    args, seed, crlf, parsable = [], 1, False, False
    while argv:
        a = argv.pop(0)
        if a == "--seed" and argv:
            seed = int(argv.pop(0))
        elif a == "--crlf":
            crlf = True
        elif a == "--parsable":
            parsable = True
        elif a.startswith("--"):
            sys.exit(__doc__)
        else:
            args.append(a)
    if len(args) != 2:
        sys.exit(__doc__)
    return int(float(args[0]) * 1_000_000), args[1], seed, crlf, parsable


def main():
    size, path, seed, crlf, parsable = parse_args(sys.argv[1:])
    rng = random.Random(seed)
    gen = Gen(rng, parsable)
    eol = b"\r\n" if crlf else b"\n"
    parts, n = [], 0
    # Fresh items until the pool is full or the file is long enough.
    while n < size and len(parts) < POOL_ITEMS:
        text = gen.piece().encode("utf-8").replace(b"\n", eol)
        parts.append(text)
        n += len(text)
    out = list(parts)
    # The rest is drawn from the pool in batches; every piece ends with a line end and an item's
    # ';', so any order of pieces is a whole file.
    while n < size:
        batch = rng.choices(parts, k=max(1, min(100_000, (size - n) * len(parts) // max(1, n) + 1)))
        for text in batch:
            out.append(text)
            n += len(text)
            if n >= size:
                break
    with open(path, "wb") as f:
        f.write(b"".join(out))


if __name__ == "__main__":
    main()
