# Input filter for Doxygen: reads a header written in the project's comment
# style and writes it with Doxygen's comment markers, keeping every line in
# its place (so that warnings point at the right lines).
#
# The style:
#  - The comment block at the top of a file describes the file.
#  - A block of // lines documents the declaration that follows it, and the
#    declarations right after that one up to the next blank line, comment,
#    access label or preprocessor line (a getter and its setter, say).
#  - A // comment at the end of a line documents that line's declaration.
#  - //! and /// lines are already Doxygen's. A member group opens with
#    //! @name and its //! text and //! @{, and closes with //! @}; its text
#    documents every member of the group that has no comment of its own.
#  - Divider lines of = or - are decoration.
#
# Mapping: the top block becomes the file's documentation (\file), block
# lines become ///, end-of-line comments become ///<, each further
# declaration of a run gets the block's text as a ///< on the line that ends
# it, and so does each undocumented member of a group. The group markers
# become /** @{ */ and /** @} */ so that they stay apart from the comments
# next to them.

function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }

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

function forget() { doc = ""; run = 0; in_decl = 0 }

BEGIN { top = 1; depth = 0; forget(); group = ""; group_text = ""; in_group = 0; member = 0 }

{
    line = $0

    # Decoration.
    if (line ~ /^[ \t]*\/\/[ \t]*[=\-][=\-][=\-]+[ \t]*$/) {
        print ""
        forget()
        next
    }

    # Member groups.
    if (line ~ /^[ \t]*\/\/![ \t]*@\{[ \t]*$/) {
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
        sub(/\/\/![ \t]*@\}/, "/** @} */", line)
        forget()
        in_group = 0
        group_doc = ""
        print line
        next
    }
    if (line ~ /^[ \t]*\/\/!/) {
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
        top = 0
        forget()
        print line
        next
    }

    # Plain comment lines.
    if (line ~ /^[ \t]*\/\/([ \t]|$)/) {
        text = line
        sub(/^[ \t]*\/\//, "", text)
        if (top == 1) {
            # The file's description; \file at the end of its first line.
            print "///" text " \\file"
            top = 2
            next
        }
        if (top == 2) {
            print "///" text
            next
        }
        if (run > 0 || in_decl || doc == "" || doc_depth != depth) {
            forget()
            doc_depth = depth
        }
        doc = doc (doc == "" ? "" : " ") trim(text)
        sub(/\/\//, "///", line)
        print line
        next
    }
    top = 0

    stripped = trim(line)
    if (stripped == "" || stripped ~ /^#/ || stripped ~ /^(public|protected|private)[ \t]*:/) {
        forget()
        depth += depth_change(line)
        print line
        next
    }

    # An end-of-line comment documents its own line's declaration.
    documented = 0
    if (match(line, /[ \t]\/\/[ \t]/) && substr(line, 1, RSTART) !~ /"/) {
        line = substr(line, 1, RSTART) "///< " substr(line, RSTART + 4)
        documented = 1
    }

    before = depth
    depth += depth_change(line)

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
