;;; check_readme_snippets.el --- runs the README's Emacs snippets, as written there, in a fontified buffer  -*- lexical-binding: t -*-

;; emacs --batch -Q -l check_readme_snippets.el README SOURCE
;;
;; The snippets are the code blocks of README (lines indented by four spaces) whose first line
;; starts with "(let"; there must be exactly one that runs syntax_overlays and one that runs
;; token_faces, each a single form.  They call the programs by name, so both must be on PATH.
;; SOURCE, in the current directory, is visited as a file, in a mode whose font-lock has keywords
;; of its own, with font-lock on; each snippet runs twice in that buffer, then the buffer is
;; fontified, which takes the `face' property off every character.  The checks, against what the
;; programs print for SOURCE:
;; - no snippet signals an error, and the buffer is not left modified;
;; - the buffer holds one overlay with an `aldor-syntax' property per pair of forms printed;
;; - every character of every triple's range that lies in the buffer still carries the triple's
;;   face (ranges may pass the buffer's end, where bytes and characters differ).

(load (expand-file-name "check_common" (file-name-directory load-file-name)) nil t)
(require 'subr-x)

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

(defun check-readme-snippet (blocks program)
  "Return the one code block of BLOCKS that is a form running PROGRAM, read."
  (let ((found (seq-filter (lambda (block) (and (string-prefix-p "(let" block)
                                                (string-match-p (regexp-quote program) block)))
                           blocks)))
    (unless (= (length found) 1)
      (message "FAIL: %d code blocks start with \"(let\" and run %s, expected 1"
               (length found) program)
      (kill-emacs 1))
    (let ((read (read-from-string (car found))))
      (unless (string-blank-p (substring (car found) (cdr read)))
        (check-fail "the %s snippet is more than one form" program))
      (car read))))

(defun check-readme-output (program source)
  "Return what PROGRAM, found on `exec-path', prints for SOURCE."
  (with-temp-buffer
    (unless (eql (call-process program nil t nil source) 0)
      (check-fail "%s did not end with status 0 on %s" program source))
    (buffer-string)))

(defun check-readme-matches (regexp string)
  "Return the match data of every match of REGEXP in STRING, in order."
  (let ((matches '()) (pos 0))
    (while (string-match regexp string pos)
      (push (match-data) matches)
      (setq pos (match-end 0)))
    (nreverse matches)))

(define-derived-mode check-readme-mode prog-mode "Check"
  "A major mode whose font-lock puts faces of its own on strings, two words and `:='."
  (setq font-lock-defaults '(("\\_<\\(?:define\\|import\\)\\_>" ":="))))

(let* ((args (check-take-arguments 2 "check_readme_snippets.el README SOURCE"))
       (blocks (check-readme-code-blocks (nth 0 args)))
       (overlays-snippet (check-readme-snippet blocks "syntax_overlays"))
       (faces-snippet (check-readme-snippet blocks "token_faces"))
       (source (nth 1 args))
       (pairs (length (check-readme-matches "(setq overlay-[0-9]+ (make-overlay "
                                            (check-readme-output "syntax_overlays" source))))
       (faces (check-readme-output "token_faces" source))
       (triples (mapcar (lambda (match)
                          (set-match-data match)
                          (list (string-to-number (match-string 1 faces))
                                (string-to-number (match-string 2 faces))
                                (intern (match-string 3 faces))))
                        (check-readme-matches "( \\([0-9]+\\) \\([0-9]+\\) \\([a-z-]+\\) ) " faces)))
       (faced 0) (wanted 0))
  (when (zerop pairs) (check-fail "syntax_overlays prints no overlay for %s" source))
  (unless triples (check-fail "token_faces prints no triple for %s" source))
  (with-current-buffer (find-file-noselect source)
    (check-readme-mode)
    ;; Font Lock refuses to come on in batch mode; this buffer is to behave as one on a display.
    (let ((noninteractive nil)) (font-lock-mode 1))
    (unless font-lock-mode (check-fail "font-lock-mode is off"))
    ;; Fontifying takes every `face' off the buffer and puts its own; this one shows that it ran.
    (with-silent-modifications (put-text-property (point-min) (point-max) 'face 'check-readme-mark))
    (dolist (snippet (list overlays-snippet overlays-snippet faces-snippet faces-snippet))
      (condition-case err (eval snippet t)
        (error (check-fail "a snippet signals %S" err))))
    (font-lock-ensure)
    (when (text-property-any (point-min) (point-max) 'face 'check-readme-mark)
      (check-fail "fontification left a `face' of the buffer on %s, so it was not tried" source))
    (when (buffer-modified-p) (check-fail "the snippets leave the buffer modified"))
    (let ((found (seq-count (lambda (overlay) (overlay-get overlay 'aldor-syntax))
                            (overlays-in (point-min) (point-max)))))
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
                  faced wanted)))
  (check-finish (format "%d overlays and %d faced characters on %S after two runs and fontification"
                        pairs faced source)))

;;; check_readme_snippets.el ends here
