#!/usr/bin/env python3
# Writes the parser stack-limit cases (limit_*) beside this script: inputs just below and just at
# the 200-entry stack, with the dump or the overflow message that each must give.
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OVERFLOW = "Syntax Error: parser stack overflow At Line %d\n"


def line(depth, text):
    return " " * (2 * depth) + text + "\n"


def dump(body):
    return line(1, "Start Block:") + line(2, "Curly Block:") + body


def doc(depth, text):
    return line(depth, "Document/Commnet: ") + " " * (2 * depth + 2) + text + "\n"


def write(name, source, expected):
    folder = os.path.join(HERE, name)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "input.as"), "w", newline="") as f:
        f.write(source)
    with open(os.path.join(folder, "expected.stdout"), "w", newline="") as f:
        f.write(expected)


# Each documentation line holds two stack entries until its list ends; before the first item the
# stack already holds the initial state and the empty contents. Blank lines between the lines do not
# end the list.
def predoc(lines, blank_lines=0):
    texts = ["-- c%d" % i for i in range(1, lines + 1)]
    source = "".join(t + "\n" * (1 + blank_lines) for t in texts) + "f\n"
    if lines >= 99:
        return source, OVERFLOW % (1 + 98 * (1 + blank_lines))
    # The documented item is a grouping node at depth 3: its list and the item stand at depth 4.
    return source, dump("".join(doc(4, t) for t in texts) + line(4, "IDENTIFIER: f"))


# After the first item the stack also holds its empty pre-documentation and the item itself.
def postdoc(lines):
    texts = ["++ c%d" % i for i in range(1, lines + 1)]
    source = "x\n" + "".join(t + "\n" for t in texts)
    if lines >= 98:
        return source, OVERFLOW % 99  # the 98th line is line 99
    return source, dump(line(4, "IDENTIFIER: x") + "".join(doc(4, t) for t in texts))


# A power or arrow chain nests to the right: two entries per operand and operator until the last
# operand.
def chain(operators, operator):
    source = (" %s " % operator).join(["x"] * (operators + 1)) + "\n"
    if operators >= 98:
        return source, OVERFLOW % 1
    body = ""
    for k in range(1, operators + 1):
        body += line(2 + k, "Op: " + operator) + line(3 + k, "IDENTIFIER: x")
    body += line(3 + operators, "IDENTIFIER: x")
    return source, dump(body)


# Brackets nest one level each: a brace holds three stack entries (the brace, its empty contents,
# the item's empty documentation), a parenthesis one.
NESTING = {"braces": ("{", "}", "Curly Block:", 65), "parens": ("(", ")", "Parened Enclosure:", 195)}


def nested(kind, depth):
    opening, closing, label, overflowing = NESTING[kind]
    source = opening * depth + "x" + closing * depth + "\n"
    if depth >= overflowing:
        return source, OVERFLOW % 1
    body = "".join(line(2 + k, label) for k in range(1, depth + 1))
    return source, dump(body + line(3 + depth, "IDENTIFIER: x"))


# As the operand of `x := ` the parentheses stand on the stack above `x` and `:=`, and overflow two
# levels earlier than at the top level.
def nested_in_binding(depth):
    source = "x := " + "(" * depth + "x" + ")" * depth + "\n"
    if depth >= NESTING["parens"][3] - 2:
        return source, OVERFLOW % 1
    body = line(3, "Op: :=") + line(4, "IDENTIFIER: x")
    body += "".join(line(3 + k, "Parened Enclosure:") for k in range(1, depth + 1))
    return source, dump(body + line(4 + depth, "IDENTIFIER: x"))


if __name__ == "__main__":
    write("limit_predoc_98_lines", *predoc(98))
    write("limit_predoc_99_lines", *predoc(99))
    write("limit_postdoc_97_lines", *postdoc(97))
    write("limit_postdoc_98_lines", *postdoc(98))
    write("limit_predoc_98_lines_apart", *predoc(98, blank_lines=1))
    write("limit_predoc_99_lines_apart", *predoc(99, blank_lines=1))
    write("limit_power_97_operators", *chain(97, "**"))
    write("limit_power_98_operators", *chain(98, "**"))
    write("limit_arrow_97_operators", *chain(97, "->"))
    write("limit_arrow_98_operators", *chain(98, "->"))
    write("limit_braces_64_deep", *nested("braces", 64))
    write("limit_braces_65_deep", *nested("braces", 65))
    write("limit_parens_194_deep", *nested("parens", 194))
    write("limit_parens_195_deep", *nested("parens", 195))
    write("limit_parens_192_deep_in_binding", *nested_in_binding(192))
    write("limit_parens_193_deep_in_binding", *nested_in_binding(193))
