;;; check_overlays.el --- evaluates syntax_overlays' forms in a real buffer and checks the overlays  -*- lexical-binding: t -*-

;; emacs --batch -Q -l check_overlays.el SOURCE OVERLAYS-OUTPUT DUMP-OUTPUT
;;
;; SOURCE is the path exactly as it was given to syntax_overlays and tree_dump (relative to the
;; current directory or absolute); the forms name their buffer by it.  The checks:
;; - the output is a prefix (bytes the scanner copied through, a syntax-error line) followed by
;;   pairs of forms and nothing else;
;; - every form reads as the expected list and evaluates without error, while some other buffer is
;;   current, so the forms reach the source buffer by its name alone;
;; - the source buffer ends up with one overlay per pair, each at the printed positions, inside the
;;   buffer, with the printed category as the symbol value of `aldor-syntax';
;; - tree_dump printed the same prefix and one label line per overlay.

(load (expand-file-name "check_common" (file-name-directory load-file-name)) nil t)

(defconst check-overlay-pair-regexp
  (concat "(setq overlay-\\([0-9]+\\) (make-overlay \\(-?[0-9]+\\) \\(-?[0-9]+\\) "
          "(get-buffer \"\\(?:[^\"\\\\]\\|\\\\[^z-a]\\)*\")))"
          "(overlay-put overlay-\\([0-9]+\\) 'aldor-syntax' \\([^ ()]+\\))")
  "One pair of forms as syntax_overlays prints it, matched as text.")

(defun check-overlays-expected (output start)
  "Scan OUTPUT from START as text and return the printed overlays.
Each is a list (NUMBER START END CATEGORY-NAME); text that is not a pair
of forms is a failure."
  (let ((pos start) (expected '()))
    (while (< pos (length output))
      (if (and (eq (string-match check-overlay-pair-regexp output pos) pos)
               (string= (match-string 1 output) (match-string 4 output)))
          (progn
            (push (list (string-to-number (match-string 1 output))
                        (string-to-number (match-string 2 output))
                        (string-to-number (match-string 3 output))
                        (match-string 5 output))
                  expected)
            (setq pos (match-end 0)))
        (check-fail "output offset %d: not a pair of overlay forms: %S"
                    pos (substring output pos (min (length output) (+ pos 80))))
        (setq pos (length output))))
    (nreverse expected)))

(defun check-overlays-form-shape (form index expected name)
  "Check that FORM, the INDEX-th form read, is the one EXPECTED calls for.
NAME is the name of the source buffer."
  (pcase-let ((`(,number ,start ,end ,category) expected))
    (let ((variable (intern (format "overlay-%d" number))))
      (if (zerop (% index 2))
          (pcase form
            (`(setq ,(pred (eq variable)) (make-overlay ,s ,e (get-buffer ,path)))
             (unless (and (eql s start) (eql e end))
               (check-fail "form %d reads positions %S %S, the text says %d %d" index s e start end))
             (unless (and (stringp path) (string= path name))
               (check-fail "form %d reads buffer name %S, expected %S" index path name)))
            (_ (check-fail "form %d does not read as a setq of %s: %S" index variable form)))
        (pcase form
          (`(overlay-put ,(pred (eq variable)) (quote aldor-syntax) (quote ,value))
           (unless (eq value (intern category))
             (check-fail "form %d reads category %S, the text says %s" index value category)))
          (_ (check-fail "form %d does not read as an overlay-put on %s: %S" index variable form)))))))

(defun check-overlays-evaluate (output start expected name)
  "Read the forms of OUTPUT from START one after another and evaluate each.
Check each against EXPECTED, the overlays the text shows, for the buffer
NAME.  Return the number of forms read."
  (let ((pos start) (index 0))
    (while (< pos (length output))
      (let ((read (condition-case err (read-from-string output pos)
                    (error (check-fail "form %d does not read: %S" index err) nil))))
        (if (null read)
            (setq pos (length output))
          (let ((form (car read)) (want (nth (/ index 2) expected)))
            (if want
                (check-overlays-form-shape form index want name)
              (check-fail "form %d has no pair in the text: %S" index form))
            ;; Another buffer is current: the forms must find theirs by name.
            (with-temp-buffer
              (condition-case err (eval form t)
                (error (check-fail "form %d signals %S: %S" index err form)))))
          (setq pos (cdr read) index (1+ index)))))
    index))

(defun check-overlays-in-buffer (buffer expected)
  "Check that BUFFER holds exactly the overlays EXPECTED, each inside it."
  (with-current-buffer buffer
    (let ((found (overlays-in (point-min) (point-max))))
      (unless (= (length found) (length expected))
        (check-fail "the buffer has %d overlays, the output prints %d" (length found) (length expected))))
    (dolist (want expected)
      (pcase-let* ((`(,number ,start ,end ,category) want)
                   (variable (intern (format "overlay-%d" number)))
                   (overlay (and (boundp variable) (symbol-value variable))))
        (cond
         ((not (overlayp overlay)) (check-fail "%s is not an overlay: %S" variable overlay))
         ((not (eq (overlay-buffer overlay) buffer))
          (check-fail "%s is in buffer %S" variable (overlay-buffer overlay)))
         (t
          (unless (and (= (overlay-start overlay) start) (= (overlay-end overlay) end))
            (check-fail "%s spans %d to %d, printed %d to %d"
                        variable (overlay-start overlay) (overlay-end overlay) start end))
          (unless (<= (point-min) start end (point-max))
            (check-fail "%s (%d to %d) is not inside the buffer (%d to %d)"
                        variable start end (point-min) (point-max)))
          (let ((value (overlay-get overlay 'aldor-syntax)))
            (unless (and (symbolp value) (eq value (intern category)))
              (check-fail "%s has aldor-syntax %S, expected the symbol %s" variable value category)))))))))

(defconst check-dump-label-regexp
  " +[A-Z][A-Za-z/]*\\(?: [A-Z][A-Za-z]*\\)?:\\(?: \\|$\\)"
  "A label line of the dump: blanks, then a label such as \"Curly Block:\".")

(defun check-dump-label-count (dump prefix)
  "Check that DUMP begins with PREFIX; return the number of label lines after it."
  (if (not (string-prefix-p prefix dump))
      (progn (check-fail "tree_dump's output does not begin with syntax_overlays' prefix %S" prefix) 0)
    (let ((lines (split-string (substring dump (length prefix)) "\n"))
          (count 0) (skip nil))
      ;; The text after the last newline is empty: nothing follows the tree's last line.
      (unless (string= (car (last lines)) "")
        (check-fail "tree_dump's output does not end with a newline"))
      (dolist (line (butlast lines))
        (cond
         ;; The text line of a documentation node.
         ((eq skip 'doc) (setq skip nil))
         ;; A string constant that runs over lines ends on the line with its closing quote.
         ((eq skip 'string) (when (string-match-p "\"" line) (setq skip nil)))
         ((eq (string-match check-dump-label-regexp line) 0)
          (setq count (1+ count))
          (cond ((string-match-p "\\` *Document/Commnet: \\'" line) (setq skip 'doc))
                ((string-match "\\` *Const: \"" line)
                 (unless (string-match-p "\"" (substring line (match-end 0)))
                   (setq skip 'string)))))
         (t (check-fail "tree_dump line is not a node label: %S" line))))
      count)))

(let* ((args (check-take-arguments 3 "check_overlays.el SOURCE OVERLAYS-OUTPUT DUMP-OUTPUT"))
       (name (nth 0 args))
       (output (check-file-bytes (nth 1 args)))
       (dump (check-file-bytes (nth 2 args)))
       (buffer (check-source-buffer name))
       ;; The forms start with overlay 0; before it stand only copied bytes and an error line.
       (forms-start (or (string-match (regexp-quote "(setq overlay-0 ") output) (length output)))
       (prefix (substring output 0 forms-start))
       (expected (check-overlays-expected output forms-start))
       (evaluated (check-overlays-evaluate output forms-start expected name))
       (labels (check-dump-label-count dump prefix)))
  (unless (= evaluated (* 2 (length expected)))
    (check-fail "%d forms read, expected two per overlay (%d overlays)" evaluated (length expected)))
  (check-overlays-in-buffer buffer expected)
  (unless (= labels (length expected))
    (check-fail "tree_dump prints %d label lines, syntax_overlays %d overlays" labels (length expected)))
  (check-finish (format "%d overlays on %S (%d bytes), %d forms evaluated, %d bytes before the forms"
                        (length expected) name (buffer-size buffer) evaluated (length prefix))))

;;; check_overlays.el ends here
