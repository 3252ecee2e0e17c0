;;; check_positions.el --- finds the tokens of token_faces' triples in the file as Emacs shows it  -*- lexical-binding: t -*-

;; emacs --batch -Q -l check_positions.el SOURCE FACES-OUTPUT
;;
;; The triples count bytes and Emacs counts characters.  Users correct the drift with the rule by
;; which the programs count: positions count the bytes of the file from 1; every byte inside a
;; token counts one (a string's LFs and CRs, and the CR that ends a comment or documentation line
;; in a CR LF file); outside tokens a space, a tab and a CR count one each, and a LF and every
;; byte copied through count nothing.  This check corrects the triples by that rule, as a user
;; would, and sees that it lands on the tokens:
;; - it walks the file's bytes keeping the program's counter: where the counter stands at the
;;   next triple's START, the token takes the bytes that bring it to END; every other byte is
;;   outside tokens, and each one that token_faces copies through must be the output's next;
;; - the walk must use every triple and every copied byte, and each token's bytes must be a
;;   lexeme of its face;
;; - in the buffer of the file visited as usual (UTF-8 decoded; CR LF one newline where Emacs
;;   shows DOS line ends) each token's bytes must show as its decoded text, with the CR that
;;   ends a comment line left to the DOS line end after it.

(dolist (library '("check_common" "faces_output"))
  (load (expand-file-name library (file-name-directory load-file-name)) nil t))

(defconst check-positions-rule
  '((token t 1)
    (outside ?\s 1) (outside ?\t 1) (outside ?\r 1)
    (outside t 0))
  "How many positions a byte counts: the first entry (PLACE BYTES COUNT) that fits it.
PLACE is a face, `token' for a byte inside any token, or `outside'; BYTES is a byte,
a range (LOW . HIGH) of bytes, or t for any byte.")

(defvar check-positions-rule-changes nil
  "Entries tried before `check-positions-rule', which state the rule otherwise.
check_scripts_catch_faults.sh sets them to show that the check fails with any other rule.")

(defun check-positions-count (byte face)
  "Positions that BYTE counts inside a token of FACE, or outside tokens when FACE is nil."
  (cl-loop for (place bytes count) in (append check-positions-rule-changes check-positions-rule)
           when (and (if face (memq place (list face 'token)) (eq place 'outside))
                     (cond ((eq bytes t))
                           ((consp bytes) (<= (car bytes) byte (cdr bytes)))
                           (t (= byte bytes))))
           return count))

(defconst check-positions-lexemes
  (let ((word "[a-z]+"))
    `((aldor-reserved . ,word) (aldor-def-op-word . ,word) (aldor-class . ,word)
      (aldor-import-function . ,word)
      (aldor-pre-doc . ,(rx "+++" (* (not (any "\n")))))
      (aldor-post-doc . ,(rx "++" (? (not (any "+\n")) (* (not (any "\n"))))))
      (aldor-comment . ,(rx "--" (* (not (any "\n")))))
      (aldor-string . ,(rx "\"" (* (not (any "\""))) "\""))
      (aldor-id . ,(rx (or (seq (any "a-z%") (* (any "a-z0-9%!?|"))) "0" "1")))
      (aldor-float . ,(rx (any "0-9.") (* (any "0-9a-z_.+-"))))
      (aldor-int . ,(rx digit (* (any "0-9a-z_"))))
      (aldor-def-opw . ,(rx "\\"))
      (aldor-def-op
       . ,(regexp-opt '("#" "*" "+" "-" "/" "<" "=" ">" "@" "~" "^" "<<" ">>" "<=" ">=" "<-"
                        "->" "\\/" "/\\" "**" ".." "~=" "^=")))
      (aldor-res-op
       . ,(regexp-opt '("$" "'" "(" ")" "+->" "," ":" ":=" ";" "==>" "=>" "[" "]" "{" "}"
                        "==" "|")))
      (aldor-future-op . ,(regexp-opt '("[|" "{|" "(|" "|]" "|}" "|)" "`" "&" "||")))))
  "For each face, a regexp that the text of each of its tokens matches whole, letters in
either case.  Words and numbers may be loose: a range that is off takes in a blank or a
neighbour's byte, or leaves a byte of its own to the walk, which finds nothing for it.")

(defconst check-positions-line-faces '(aldor-pre-doc aldor-post-doc aldor-comment)
  "Faces of tokens that run to just before the LF that ends their line.")

(defun check-positions-lost (format-string &rest args)
  "Report where the walk lost the source, described by FORMAT-STRING and ARGS, and end it."
  (apply #'check-fail format-string args)
  (throw 'lost nil))

(defun check-positions-check-token (bytes from to triple)
  "Check that the bytes FROM to TO of BYTES, found for TRIPLE, are a token of its face."
  (let ((face (nth 2 triple)) (text (substring bytes from to)) (case-fold-search t))
    (unless (string-match-p (concat "\\`\\(?:" (alist-get face check-positions-lexemes) "\\)\\'")
                            text)
      (check-positions-lost "triple %S: the bytes %S at offset %d are no %s" triple text from face))
    (when (and (memq face check-positions-line-faces) (< to (length bytes))
               (/= (aref bytes to) ?\n))
      (check-positions-lost "triple %S: the line %S at offset %d does not run to a LF"
                            triple text from))))

(defun check-positions-copied-p (bytes offset)
  "Non-nil if token_faces copies through the byte at OFFSET of BYTES when no token holds it.
It copies all bytes but a space, a tab, a CR and a LF that a CR directly follows."
  (not (or (memq (aref bytes offset) '(?\s ?\t ?\r))
           (and (= (aref bytes offset) ?\n) (< (1+ offset) (length bytes))
                (= (aref bytes (1+ offset)) ?\r)))))

(defun check-positions-walk (bytes items)
  "Find the tokens of the output ITEMS in the source BYTES by the rule.
Return them as lists (FROM TO FACE) of byte offsets from 0, TO exclusive.  Stop at the
first place where the rule, the source and the output disagree."
  (let ((counter 1) (offset 0) (tokens '()))
    (catch 'lost
      (while (< offset (length bytes))
        (let ((item (car items)) (byte (aref bytes offset)))
          (cond
           ((and (consp item) (= counter (car item)))
            (let ((from offset) (face (nth 2 item)))
              (while (and (< counter (nth 1 item)) (< offset (length bytes)))
                (setq counter (+ counter (check-positions-count (aref bytes offset) face))
                      offset (1+ offset)))
              (unless (= counter (nth 1 item))
                (check-positions-lost "triple %S: its bytes from offset %d count to %d"
                                      item from counter))
              (check-positions-check-token bytes from offset item)
              (push (list from offset face) tokens)
              (pop items)))
           ((and (consp item) (> counter (car item)))
            (check-positions-lost "triple %S: the counter is at %d already, offset %d"
                                  item counter offset))
           (t
            (when (check-positions-copied-p bytes offset)
              (unless (eql item byte)
                (check-positions-lost
                 "offset %d: byte %d outside tokens is copied through, but the output has %S"
                 offset byte item))
              (pop items))
            (setq counter (+ counter (check-positions-count byte nil))
                  offset (1+ offset))))))
      (when items
        (check-fail "the source ends at counter %d before the output's %d items %S ..."
                    counter (length items) (car items))))
    (nreverse tokens)))

(defun check-positions-buffer-map (bytes)
  "Return a vector that gives each byte offset of the file BYTES the current buffer's
position of the character holding that byte, and the offset after the last byte
`point-max'.  Encoding the buffer again, one character after another, must give BYTES."
  (let ((map (make-vector (1+ (length bytes)) nil)) (offset 0))
    (catch 'differs
      (dotimes (index (buffer-size))
        (let* ((pos (+ (point-min) index))
               (encoded (encode-coding-string (string (char-after pos)) buffer-file-coding-system))
               (next (+ offset (length encoded))))
          (unless (and (<= next (length bytes)) (string= encoded (substring bytes offset next)))
            (check-fail "buffer position %d encodes to %S, not to the file's bytes at offset %d"
                        pos encoded offset)
            (throw 'differs nil))
          (while (< offset next)
            (aset map offset pos)
            (setq offset (1+ offset)))))
      (if (= offset (length bytes))
          (aset map offset (point-max))
        (check-fail "the buffer encodes to %d bytes, the file has %d" offset (length bytes))))
    map))

(defun check-positions-shown (bytes tokens)
  "Check that the current buffer shows each of TOKENS of the file BYTES as its text."
  (let ((map (check-positions-buffer-map bytes)))
    (when (aref map (length bytes))
      (dolist (token tokens)
        (pcase-let* ((`(,from ,to ,face) token)
                     (start (aref map from))
                     (end (aref map to))
                     ;; The end of the token's last whole character.  Only a line can end
                     ;; inside one: its last byte, a CR, begins the DOS line end shown after it.
                     (whole-to (if (= end (aref map (1- to))) (1- to) to)))
          (cond
           ((and (> from 0) (= start (aref map (1- from))))
            (check-fail "token %S starts inside the character at %d" token start))
           ((and (< whole-to to)
                 (not (and (memq face check-positions-line-faces) (= (aref bytes whole-to) ?\r)
                           (eq (char-after end) ?\n))))
            (check-fail "token %S ends inside the character at %d" token end))
           (t
            (let ((shown (buffer-substring-no-properties start end))
                  (text (decode-coding-string (substring bytes from whole-to)
                                              buffer-file-coding-system)))
              (unless (string= shown text)
                (check-fail "token %S is %S, the buffer shows %S at %d to %d"
                            token text shown start end))))))))))

(let* ((args (check-take-arguments 2 "check_positions.el SOURCE FACES-OUTPUT"))
       (bytes (check-file-bytes (nth 0 args)))
       (tokens (check-positions-walk bytes (faces-output-items (check-file-bytes (nth 1 args)))))
       ;; Visited as a user visits it, but without questions about local variables in batch.
       (buffer (let ((enable-local-variables :safe)) (find-file-noselect (nth 0 args)))))
  (with-current-buffer buffer
    (check-positions-shown bytes tokens)
    (check-finish (format "%d tokens found by the positions rule in %S (%d bytes), shown as %s"
                          (length tokens) (nth 0 args) (length bytes) buffer-file-coding-system))))

;;; check_positions.el ends here
