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
# stack already holds the initial state and the empty contents.
def predoc(lines):
    texts = ["-- c%d" % i for i in range(1, lines + 1)]
    source = "".join(t + "\n" for t in texts) + "f\n"
    if lines >= 99:
        return source, OVERFLOW % 99
    # The documented item is a grouping node at depth 3: its list and the item stand at depth 4.
    return source, dump("".join(doc(4, t) for t in texts) + line(4, "IDENTIFIER: f"))


# After the first item the stack also holds its empty pre-documentation and the item itself.
def postdoc(lines):
    texts = ["++ c%d" % i for i in range(1, lines + 1)]
    source = "x\n" + "".join(t + "\n" for t in texts)
    if lines >= 98:
        return source, OVERFLOW % 99  # the 98th line is line 99
    return source, dump(line(4, "IDENTIFIER: x") + "".join(doc(4, t) for t in texts))


# A power chain nests to the right: two entries per operand and operator until the last operand.
def power(operators):
    source = " ** ".join(["x"] * (operators + 1)) + "\n"
    if operators >= 98:
        return source, OVERFLOW % 1
    body = ""
    for k in range(1, operators + 1):
        body += line(2 + k, "Op: **") + line(3 + k, "IDENTIFIER: x")
    body += line(3 + operators, "IDENTIFIER: x")
    return source, dump(body)


# Each brace holds three entries (the brace, its empty contents, the item's empty documentation).
def braces(depth):
    source = "{" * depth + "x" + "}" * depth + "\n"
    if depth >= 65:
        return source, OVERFLOW % 1
    body = "".join(line(2 + k, "Curly Block:") for k in range(1, depth + 1))
    return source, dump(body + line(3 + depth, "IDENTIFIER: x"))


if __name__ == "__main__":
    write("limit_predoc_98_lines", *predoc(98))
    write("limit_predoc_99_lines", *predoc(99))
    write("limit_postdoc_97_lines", *postdoc(97))
    write("limit_postdoc_98_lines", *postdoc(98))
    write("limit_power_97_operators", *power(97))
    write("limit_power_98_operators", *power(98))
    write("limit_braces_64_deep", *braces(64))
    write("limit_braces_65_deep", *braces(65))
