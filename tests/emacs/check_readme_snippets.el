;;; check_readme_snippets.el --- runs the README's Emacs commands, as written there, in a fontified buffer  -*- lexical-binding: t -*-

;; emacs --batch -Q -l check_readme_snippets.el README SOURCE
;;
;; The README's code blocks (lines indented by four spaces) that define the commands
;; `aldor-syntax-overlays' and `aldor-token-faces' (exactly one block each) and the one that
;; defines the faces are loaded as an init file would be.  The commands call the programs by name,
;; so both must be on PATH.  SOURCE, in the current directory, is visited as a file, in a mode
;; whose font-lock has keywords of its own, with font-lock on, and the commands are called there
;; as M-x calls them.  The checks, against what the programs print for SOURCE:
;; - every face that the README's face table names, and every face of the triples, is defined;
;; - each command run twice with the real programs signals no error and shows no message but the
;;   syntax-error line that syntax_overlays prints, if any; the buffer then holds one overlay with
;;   an `aldor-syntax' property per pair of forms printed, and once fontified, every character of
;;   every triple's range that lies in the buffer still carries the triple's face (ranges may pass
;;   the buffer's end, where bytes and characters differ);
;; - in the buffer renamed as Emacs renames two buffers of one name, each command shows the
;;   program's not-found line and leaves nothing on the buffer;
;; - with the stand-ins of `check-readme-failures' first on `exec-path' and PATH, after a run of
;;   the real program: the command signals no error, shows the stand-in's line, and leaves nothing on the
;;   buffer, neither of the failed run nor of the one before;
;; - the buffer is not left modified.

(load (expand-file-name "check_common" (file-name-directory load-file-name)) nil t)
(require 'subr-x)

(defconst check-readme-commands
  '(("syntax_overlays" . aldor-syntax-overlays) ("token_faces" . aldor-token-faces))
  "Each program and the README's command that runs it.")

(defconst check-readme-failures
  '(("syntax_overlays" all "syntax_overlays: out of memory: the syntax tree is incomplete")
    ("syntax_overlays" half "syntax_overlays: out of memory")
    ("syntax_overlays" none "out of dynamic memory in yy_create_buffer()")
    ("token_faces" all "token_faces: write error: No space left on device")
    ("token_faces" half "fatal error - scanner input buffer overflow")
    ("token_faces" none "input in flex scanner failed"))
  "Stand-ins that fail: the program, how much of its real output it prints (`all', the first
`half' of the bytes, or `none'), and its line on standard error.  Each ends with status 2.")

(defun check-readme-code-blocks (readme)
  "Return the code blocks of README, each as one string without its indent."
  (let ((blocks '()) (lines '()))
    (dolist (line (split-string (with-temp-buffer (insert-file-contents readme) (buffer-string))
                                "\n"))
      (if (string-prefix-p "    " line)
          (push (substring line 4) lines)
        (when lines (push (string-join (nreverse lines) "\n") blocks))
        (setq lines '())))
    (when lines (push (string-join (nreverse lines) "\n") blocks))
    (nreverse blocks)))

(defun check-readme-block (blocks opening what)
  "Return the one block of BLOCKS that holds OPENING, the start of a form; WHAT names it."
  (let ((found (seq-filter (lambda (block) (string-match-p (regexp-quote opening) block)) blocks)))
    (unless (= (length found) 1)
      (message "FAIL: %d code blocks hold %s, expected 1 (%s)" (length found) opening what)
      (kill-emacs 1))
    (car found)))

(defun check-readme-load (blocks)
  "Load the command and face definitions of BLOCKS from one file, as an init file is loaded."
  (let ((init (expand-file-name "readme-init.el")))
    (with-temp-file init
      (dolist (opening '("(defun aldor-syntax-overlays " "(defun aldor-token-faces " "(defface "))
        (insert (check-readme-block blocks opening "the definitions to put in an init file") "\n")))
    (condition-case err (load init nil t)
      (error (check-fail "loading the README's definitions signals %S" err)))
    (pcase-dolist (`(,_ . ,command) check-readme-commands)
      (unless (commandp command) (check-fail "%s is not a command" command)))))

(defun check-readme-table-faces (readme)
  "Return the faces that the face table of README names, as symbols."
  (with-temp-buffer
    (insert-file-contents readme)
    (let ((faces '()))
      (while (re-search-forward "^| `\\(aldor-[a-z-]+\\)` |" nil t)
        (push (intern (match-string 1)) faces))
      (nreverse faces))))

(defun check-readme-output (program source file)
  "Run PROGRAM, found on `exec-path', on SOURCE into FILE; return what it printed."
  (unless (eql (call-process program nil (list :file file) nil source) 0)
    (check-fail "%s did not end with status 0 on %s" program source))
  (with-temp-buffer (insert-file-contents file) (buffer-string)))

(defun check-readme-matches (regexp string)
  "Return the match data of every match of REGEXP in STRING, in order."
  (let ((matches '()) (pos 0))
    (while (string-match regexp string pos)
      (push (match-data) matches)
      (setq pos (match-end 0)))
    (nreverse matches)))

(defun check-readme-call (command)
  "Call COMMAND in the current buffer as M-x does; return the messages it showed."
  (with-current-buffer (messages-buffer)
    (let ((inhibit-read-only t)) (erase-buffer)))  ; so that no line is counted as a repeat
  (let* ((signal (condition-case err (progn (call-interactively command) nil) (error err)))
         (messages (with-current-buffer (messages-buffer) (buffer-string))))
    (when signal (check-fail "%s signals %S" command signal))
    messages))

(defun check-readme-left (program)
  "Count what the command of PROGRAM leaves on the current buffer: overlays or faced characters."
  (if (equal program "syntax_overlays")
      (seq-count (lambda (overlay) (overlay-get overlay 'aldor-syntax))
                 (overlays-in (point-min) (point-max)))
    (seq-count (lambda (pos) (get-text-property pos 'font-lock-face))
               (number-sequence (point-min) (1- (point-max))))))

(defun check-readme-stand-in (folder program output share line)
  "Write FOLDER/PROGRAM, which prints SHARE of the file OUTPUT, then LINE on standard error,
and ends with status 2."
  (let ((file (expand-file-name program folder))
        (bytes (pcase share
                 ('all (file-attribute-size (file-attributes output)))
                 ('half (/ (file-attribute-size (file-attributes output)) 2))
                 ('none 0))))
    (with-temp-file file
      (insert "#!/bin/sh\n"
              (format "head -c %d %s\n" bytes (shell-quote-argument output))
              (format "printf '%%s\\n' %s >&2\n" (shell-quote-argument line))
              "exit 2\n"))
    (set-file-modes file #o755)))

(define-derived-mode check-readme-mode prog-mode "Check"
  "A major mode whose font-lock puts faces of its own on strings, two words and `:='."
  (setq font-lock-defaults '(("\\_<\\(?:define\\|import\\)\\_>" ":="))))

(let* ((args (check-take-arguments 2 "check_readme_snippets.el README SOURCE"))
       (readme (nth 0 args))
       (source (nth 1 args))
       (outputs (expand-file-name "outputs"))
       (stand-ins (expand-file-name "stand-ins"))
       (overlays-out (progn (make-directory outputs t)
                            (check-readme-output "syntax_overlays" source
                                                 (expand-file-name "syntax_overlays" outputs))))
       (pairs (length (check-readme-matches "(setq overlay-[0-9]+ (make-overlay " overlays-out)))
       (error-line (and (string-match "Syntax Error: [^\n]* At Line [0-9]+" overlays-out)
                        (concat (match-string 0 overlays-out) "\n")))
       (faces (check-readme-output "token_faces" source (expand-file-name "token_faces" outputs)))
       (triples (mapcar (lambda (match)
                          (set-match-data match)
                          (list (string-to-number (match-string 1 faces))
                                (string-to-number (match-string 2 faces))
                                (intern (match-string 3 faces))))
                        (check-readme-matches "( \\([0-9]+\\) \\([0-9]+\\) \\([a-z-]+\\) ) " faces)))
       (faced 0) (wanted 0))
  (check-readme-load (check-readme-code-blocks readme))
  (dolist (face (delete-dups (append (check-readme-table-faces readme) (mapcar (lambda (triple) (nth 2 triple)) triples))))
    (unless (facep face) (check-fail "the face %s is not defined" face)))
  (when (and (zerop pairs) (not error-line))
    (check-fail "syntax_overlays prints no overlay and no syntax error for %s" source))
  (unless triples (check-fail "token_faces prints no triple for %s" source))
  (with-current-buffer (find-file-noselect source)
    (check-readme-mode)
    ;; Font Lock refuses to come on in batch mode; this buffer is to behave as one on a display.
    (let ((noninteractive nil)) (font-lock-mode 1))
    (unless font-lock-mode (check-fail "font-lock-mode is off"))
    ;; Fontifying takes every `face' off the buffer and puts its own; this one shows that it ran.
    (with-silent-modifications (put-text-property (point-min) (point-max) 'face 'check-readme-mark))
    (pcase-dolist (`(,command . ,shown)
                   `((aldor-syntax-overlays . ,(or error-line "")) (aldor-syntax-overlays . ,(or error-line ""))
                     (aldor-token-faces . "") (aldor-token-faces . "")))
      (let ((messages (check-readme-call command)))
        (unless (equal messages shown)
          (check-fail "%s shows %S, expected %S" command messages shown))))
    (font-lock-ensure)
    (when (text-property-any (point-min) (point-max) 'face 'check-readme-mark)
      (check-fail "fontification left a `face' of the buffer on %s, so it was not tried" source))
    (let ((found (check-readme-left "syntax_overlays")))
      (unless (= found pairs)
        (check-fail "the buffer has %d overlays after two runs, syntax_overlays prints %d" found pairs)))
    ;; A character carries its face as `face', or as `font-lock-face', which font-lock shows as the
    ;; face where its own keywords put none.
    (pcase-dolist (`(,start ,end ,face) triples)
      (let ((pos start))
        (while (< pos (min end (point-max)))
          (setq wanted (1+ wanted))
          (when (memq face (flatten-tree (list (get-char-property pos 'face)
                                               (get-char-property pos 'font-lock-face))))
            (setq faced (1+ faced)))
          (setq pos (1+ pos)))))
    (unless (= faced wanted)
      (check-fail "after fontification %d characters carry their token's face, the triples give %d"
                  faced wanted))
    ;; Renamed buffers: the programs find no file of that name.
    (let ((name (buffer-name)))
      (rename-buffer (concat name "<elsewhere>"))
      (pcase-dolist (`(,program ,command ,line)
                     '(("syntax_overlays" aldor-syntax-overlays "compile file not found logout\n")
                       ("token_faces" aldor-token-faces "compile file not found\n")))
        (let ((messages (check-readme-call command)))
          (unless (equal messages line)
            (check-fail "%s in a renamed buffer shows %S, expected %S" command messages line)))
        (unless (zerop (check-readme-left program))
          (check-fail "%s in a renamed buffer leaves what it put before" command)))
      (rename-buffer name))
    ;; Failed runs.
    (make-directory stand-ins t)
    (pcase-dolist (`(,program ,share ,line) check-readme-failures)
      (let ((command (cdr (assoc program check-readme-commands))))
        ;; A real run first, so that there is something to remove; a file without a tree has no
        ;; overlays to begin with.
        (check-readme-call command)
        (when (and (zerop (check-readme-left program))
                   (not (and (equal program "syntax_overlays") (zerop pairs))))
          (check-fail "%s put nothing before the failed run" command))
        (check-readme-stand-in stand-ins program (expand-file-name program outputs) share line)
        ;; First on `exec-path', where Emacs looks for programs, and on the PATH that a shell
        ;; started from Emacs would search.
        (let* ((exec-path (cons stand-ins exec-path))
               (process-environment (cons (concat "PATH=" stand-ins path-separator (getenv "PATH"))
                                          process-environment))
               (messages (check-readme-call command)))
          (unless (equal messages (concat line "\n"))
            (check-fail "%s with a stand-in that prints %s of the output shows %S, expected %S"
                        command share messages line)))
        (let ((left (check-readme-left program)))
          (unless (zerop left)
            (check-fail "%s leaves %d overlays or faced characters after a failed run (%s of the output)"
                        command left share)))
        (delete-file (expand-file-name program stand-ins))))
    (when (buffer-modified-p) (check-fail "the commands leave the buffer modified")))
  (check-finish (format "%d overlays and %d faced characters on %S after two runs and fontification; %d failed runs"
                        pairs faced source (length check-readme-failures))))

;;; check_readme_snippets.el ends here
