# Input filter for Doxygen: reads a header written in the project's comment
# style and writes it with Doxygen's comment markers, keeping every line in
# its place (so that warnings point at the right lines).
#
# The style:
#  - The comment block at the top of a file describes the file, and the
#    file's class when the file holds one class without a comment of its
#    own.
#  - A block of // lines documents the declaration that follows it, and the
#    declarations right after that one up to the next blank line, comment,
#    access label or preprocessor line (a getter and its setter, say).
#  - A // comment at the end of a line documents that line's declaration
#    (each variable of it);
#    // lines right below it that start in its column continue it.
#  - //! and /// lines are already Doxygen's. A member group opens with
#    //! @name and its //! text and //! @{, and closes with //! @}; its text
#    documents every member of the group that has no comment of its own.
#  - Comments, blank lines and preprocessor lines inside a function body
#    are the body's own remarks: they document nothing and do not end the
#    run of declarations the body belongs to.
#  - Divider lines of = or - are decoration; a block they frame documents
#    the declaration right below it like any other block.
#
# Mapping: the top block becomes the file's documentation (\file), block
# lines become ///, end-of-line comments become ///<, each further
# declaration of a run gets the block's text as a ///< on the line that ends
# it, and so does each undocumented member of a group. The group markers
# become /** @{ */ and /** @} */ so that they stay apart from the comments
# next to them.

function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }

# Doxygen drops a % in front of a word (it is its no-link marker); a doubled
# one shows as itself, so printf directives such as %s survive.
function pct(s) { gsub(/%[A-Za-z]/, "%&", s); return s }

# Braces outside strings and character literals, roughly: enough for headers.
function depth_change(s,    t, opens, closes) {
    t = s
    gsub(/"([^"\\]|\\.)*"/, "", t)
    gsub(/'([^'\\]|\\.)*'/, "", t)
    sub(/\/\/.*$/, "", t)
    opens = gsub(/\{/, "{", t)
    closes = gsub(/\}/, "}", t)
    return opens - closes
}

# Whether a brace opened after `s` opens a scope of declarations (class,
# enumeration, namespace) rather than a function body.
function opens_scope(s) {
    return s ~ /(^|[^A-Za-z_0-9])(class|struct|union|enum|namespace)([^A-Za-z_0-9]|$)/ ||
           s ~ /extern[ \t]*"C"/
}

function forget() { doc = ""; run = 0; in_decl = 0 }

# Comment lines are held back until the next line shows what they describe:
# a declaration gets them as documentation; a blank line, a label, a
# preprocessor line or a forward declaration leaves them plain remarks.
function flush(as_doc,    i, l) {
    for (i = 1; i <= held; i++) {
        l = held_line[i]
        if (as_doc && held_divider[i]) l = "///"
        else if (as_doc) { sub(/\/\//, "///", l); l = pct(l) }
        held_divider[i] = 0
        print l
    }
    held = 0
    if (!as_doc) forget()
}

# The held first block as the file's description: \file at the end of its
# first line.
function flush_file(    i, l) {
    for (i = 1; i <= held; i++) {
        l = held_line[i]
        sub(/\/\//, "///", l)
        l = pct(l)
        if (i == 1) l = l " \\file"
        print l
    }
    held = 0
}

END { if (held_top) flush_file(); else if (held) flush(0); if (blank) print "" }

BEGIN {
    top = 1; depth = 0; body_depth = 0; stmt = ""; forget(); group = ""; group_text = ""; in_group = 0; member = 0; held = 0
    top_text = ""; blank = 0; held_top = 0
    # Files with a single class definition: the top block may describe it.
    classes = 0
    if (ARGC > 1) {
        while ((getline l < ARGV[1]) > 0) if (l ~ /^(class|struct)[ \t]+[^;]*$/) classes++
        close(ARGV[1])
    }
}

{
    line = $0
    cont_col = eol_col
    eol_col = 0

    # A blank line is printed when the next line is known: above a file's
    # only class without a comment it carries the file's description.
    # Inside a function body comments, blank and preprocessor lines pass
    # unchanged.
    if (body_depth && depth >= body_depth && !blank && !held &&
        (line ~ /^[ \t]*(\/\/.*|#.*)?$/)) {
        print line
        next
    }

    if (blank) {
        if (!held && classes == 1 && top_text != "" && depth == 0 &&
            line ~ /^(class|struct)[ \t]+[^;]*$/) print "/// " top_text
        else print ""
        blank = 0
    }

    # Decoration: divider lines belong to the comment block they frame; a
    # banner right above a class documents it.
    if (line ~ /^[ \t]*\/\/[ \t]*[=\-][=\-][=\-]+[ \t]*$/) {
        if (top) top = 0
        held_line[++held] = line
        held_divider[held] = 1
        next
    }

    # Member groups.
    if (line ~ /^[ \t]*\/\/![ \t]*@\{[ \t]*$/) {
        if (held) flush(0)
        sub(/\/\/![ \t]*@\{/, "/** @{ */", line)
        top = 0
        forget()
        in_group = 1
        group_depth = depth
        group_doc = group_text
        group_text = ""
        print line
        next
    }
    if (line ~ /^[ \t]*\/\/![ \t]*@\}[ \t]*$/) {
        if (held) flush(0)
        sub(/\/\/![ \t]*@\}/, "/** @} */", line)
        forget()
        in_group = 0
        group_doc = ""
        print line
        next
    }
    if (line ~ /^[ \t]*\/\/!/) {
        if (held) flush(0)
        # The group's name and text, collected for its members.
        text = line
        sub(/^[ \t]*\/\/![ \t]*/, "", text)
        if (text ~ /^@name/) group_text = ""
        else group_text = group_text (group_text == "" ? "" : " ") trim(text)
        top = 0
        forget()
        print line
        next
    }

    # Other Doxygen markers pass unchanged.
    if (line ~ /^[ \t]*\/\/\//) {
        if (held) flush(1)
        top = 0
        forget()
        print line
        next
    }

    # Plain comment lines.
    if (line ~ /^[ \t]*\/\/([ \t]|$)/) {
        # The continuation of the end-of-line comment above.
        if (cont_col && !held && index(line, "//") == cont_col) {
            sub(/\/\//, "///<", line)
            line = pct(line)
            eol_col = cont_col
            print line
            next
        }
        text = line
        sub(/^[ \t]*\/\//, "", text)
        if (top == 1) {
            # The first block: the file's description, or the doc of a class
            # right below it (decided at the next line).
            held_top = 1
            top = 2
        }
        if (held_top) {
            top_text = top_text (top_text == "" ? "" : " ") trim(text)
            held_line[++held] = line
            next
        }
        if (run > 0 || in_decl || doc == "" || doc_depth != depth) {
            forget()
            doc_depth = depth
        }
        doc = doc (doc == "" ? "" : " ") pct(trim(text))
        held_line[++held] = line
        next
    }
    # The file's description is the first comment block, before or after
    # the include guard.
    if (top == 2 || (top == 1 && line !~ /^[ \t]*(#.*)?$/)) top = 0

    stripped = trim(line)
    if (held_top) {
        if (stripped ~ /^(class|struct)[ \t]+[^;]*$/) {
            # The class's own documentation after all.
            flush(1)
            top_text = ""
        } else {
            flush_file()
        }
        held_top = 0
    }
    if (stripped == "" && !held) {
        forget()
        blank = 1
        next
    }
    if (held) {
        remark = stripped == "" || stripped ~ /^#/ || stripped ~ /^(public|protected|private)[ \t]*:/ ||
                 stripped ~ /^(class|struct)[ \t]+[A-Za-z_0-9]+[ \t]*;/ || stripped ~ /^\}/
        flush(!remark)
    }
    if (stripped == "" || stripped ~ /^#/ || stripped ~ /^(public|protected|private)[ \t]*:/) {
        forget()
        stmt = ""
        depth += depth_change(line)
        print line
        next
    }

    # An end-of-line comment documents its own line's declaration.
    documented = 0
    in_body = body_depth && depth >= body_depth
    if (!in_body && match(line, /[ \t]\/\/[ \t]/) && substr(line, 1, RSTART) !~ /"/) {
        eol_col = RSTART + 1
        code = substr(line, 1, RSTART)
        text = substr(line, RSTART + 4)
        # One comment for several variables of one declaration (double x,
        # y;) documents each of them, not only the last.
        decl = trim(code)
        if (decl ~ /^[A-Za-z_].*,.*;$/ && decl !~ /[(){}=<>"\[]/) {
            each = text
            gsub(/\*\//, "* /", each)
            gsub(/&/, "and", each)
            gsub(/,/, ", /**< " each " */", code)
        }
        line = code "///< " pct(text)
        documented = 1
    }

    before = depth
    depth += depth_change(line)
    code = line
    sub(/[ \t]*\/\/.*$/, "", code)
    if (!body_depth && depth > before && !opens_scope(stmt " " code)) body_depth = before + 1
    if (body_depth && depth < body_depth) body_depth = 0
    if (code ~ /[;{}:][ \t]*$/) stmt = ""
    else stmt = stmt " " code

    # Members of a group without a comment of their own take the group's
    # text (on the line that ends them).
    if (in_group && group_doc != "" && doc == "") {
        if (before == group_depth && !member) {
            member = 1
            member_documented = 0
        }
        if (member && documented) member_documented = 1
        if (member && depth == group_depth && line ~ /[;}][ \t]*(\/\/\/<.*)?$/) {
            if (!member_documented) line = line " ///< " group_doc
            member = 0
        }
    } else {
        member = 0
    }

    if (doc != "") {
        if (before < doc_depth || depth < doc_depth) {
            forget()
        } else {
            if (before == doc_depth && !in_decl) {
                in_decl = 1
                decl_documented = 0
            }
            if (in_decl && documented) decl_documented = 1
            # The declaration ends where its line ends with ; or } back at
            # the block's depth.
            if (in_decl && depth == doc_depth && line ~ /[;}][ \t]*(\/\/\/<.*)?$/) {
                if (run > 0 && !decl_documented) line = line " ///< " doc
                run++
                in_decl = 0
            }
        }
    }
    print line
}
