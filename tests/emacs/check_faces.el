;;; check_faces.el --- reads token_faces' triples in Emacs and puts their faces on a real buffer  -*- lexical-binding: t -*-

;; emacs --batch -Q -l check_faces.el SOURCE FACES-OUTPUT
;;
;; The output is triples "( START END FACE ) " with the bytes the scanner copied through between
;; them.  Those bytes may be a double quote, so the output is never handed to `read' as a whole:
;; each triple is found as text and only its own bytes are read.  The checks:
;; - every byte outside a triple is one the scanner copies through;
;; - every triple reads as a list of two integers and one of the highlighter's face symbols;
;; - start < end, no triple starts before the previous one ended, and each lies inside the buffer;
;; - putting each face on its range as the `face' property leaves it there.

(load (expand-file-name "check_common" (file-name-directory load-file-name)) nil t)

(defconst check-faces-names
  '(aldor-reserved aldor-def-op-word aldor-class aldor-import-function aldor-pre-doc
    aldor-post-doc aldor-comment aldor-string aldor-id aldor-float aldor-int aldor-def-opw
    aldor-def-op aldor-res-op aldor-future-op)
  "The faces token_faces names.")

(defconst check-faces-triple-regexp "\\(( [0-9]+ [0-9]+ [a-z-]+ )\\) "
  "One triple with its final blank; group 1 is the part that reads as a list.")

(defun check-faces-copied-byte-p (byte)
  "Non-nil if token_faces copies BYTE through: it begins no token, is no blank."
  (or (<= byte 8) (<= 14 byte 31) (>= byte 127)
      (memq byte '(?\n 11 12 ?! ?\" ?. ?? ?_))))

(defun check-faces-triples (output)
  "Return the triples of OUTPUT as lists (START END FACE).
Check the bytes between them on the way."
  (let ((pos 0) (triples '()) (copied 0))
    (while (< pos (length output))
      (let ((byte (aref output pos)))
        (cond
         ((/= byte ?\()
          (unless (check-faces-copied-byte-p byte)
            (check-fail "output offset %d: byte %d stands outside a triple" pos byte))
          (setq copied (1+ copied) pos (1+ pos)))
         ((eq (string-match check-faces-triple-regexp output pos) pos)
          (let ((triple (car (read-from-string (match-string 1 output)))))
            (if (and (= (length triple) 3) (integerp (nth 0 triple)) (integerp (nth 1 triple))
                     (memq (nth 2 triple) check-faces-names))
                (push triple triples)
              (check-fail "output offset %d: triple %S is not two integers and a face" pos triple)))
          (setq pos (match-end 0)))
         (t
          (check-fail "output offset %d: a malformed triple: %S"
                      pos (substring output pos (min (length output) (+ pos 40))))
          (setq pos (length output))))))
    (cons (nreverse triples) copied)))

(defun check-faces-apply (buffer triples)
  "Check the order and ranges of TRIPLES.
Put their faces on BUFFER and read them back."
  (with-current-buffer buffer
    (let ((previous-end 1))
      (dolist (triple triples)
        (pcase-let ((`(,start ,end ,face) triple))
          (cond
           ((>= start end) (check-fail "triple %S does not end after it starts" triple))
           ((< start previous-end) (check-fail "triple %S starts before %d, the end of the one before"
                                               triple previous-end))
           ((> end (point-max)) (check-fail "triple %S ends past the buffer's end %d" triple (point-max)))
           (t (put-text-property start end 'face face)))
          (setq previous-end (max previous-end end)))))
    (dolist (triple triples)
      (pcase-let ((`(,start ,end ,face) triple))
        (when (and (< start end) (<= end (point-max)))
          (unless (and (eq (get-text-property start 'face) face)
                       (eq (get-text-property (1- end) 'face) face))
            (check-fail "the buffer does not show %s over %d to %d" face start end)))))))

(let* ((args (check-take-arguments 2 "check_faces.el SOURCE FACES-OUTPUT"))
       (buffer (check-source-buffer (nth 0 args)))
       (parsed (check-faces-triples (check-file-bytes (nth 1 args)))))
  (check-faces-apply buffer (car parsed))
  (check-finish (format "%d triples on %S (%d bytes), %d bytes copied through"
                        (length (car parsed)) (nth 0 args) (buffer-size buffer) (cdr parsed))))

;;; check_faces.el ends here
