;;; check_common.el --- helpers shared by the Emacs checks of the programs' output  -*- lexical-binding: t -*-

;; The programs count positions in bytes, so every text is handled as raw bytes: the source goes
;; into a unibyte buffer, where buffer positions are byte positions, and outputs are read unibyte.

(require 'cl-lib)

(defvar check-failures 0
  "Number of failed checks so far.")

(defun check-fail (format-string &rest args)
  "Report one failed check, described by FORMAT-STRING and ARGS."
  (setq check-failures (1+ check-failures))
  ;; The first few failures say enough; a systematic fault would otherwise print thousands.
  (when (<= check-failures 20)
    (message "FAIL: %s" (apply #'format format-string args))))

(defun check-take-arguments (count usage)
  "Take COUNT arguments from the command line, so Emacs visits no file.
Exit with status 2 and USAGE when there are not exactly COUNT."
  (let ((args command-line-args-left))
    (setq command-line-args-left nil)
    (unless (= (length args) count)
      (message "usage: %s" usage)
      (kill-emacs 2))
    args))

(defun check-file-bytes (file)
  "Return the contents of FILE as a unibyte string of its bytes."
  (with-temp-buffer
    (set-buffer-multibyte nil)
    (insert-file-contents-literally file)
    (buffer-string)))

(defun check-source-buffer (name)
  "Make a unibyte buffer called NAME holding the bytes of the file NAME.
The programs name the buffer by the path they were given, so the buffer
takes that path as its name.  Return the buffer."
  (let ((buffer (get-buffer-create name)))
    (with-current-buffer buffer
      (set-buffer-multibyte nil)
      (insert-file-contents-literally name))
    buffer))

(defun check-finish (summary)
  "Print SUMMARY, or the failure count, and end Emacs with status 0 or 1."
  (if (zerop check-failures)
      (progn (message "ok: %s" summary) (kill-emacs 0))
    (message "%d check(s) failed" check-failures)
    (kill-emacs 1)))

(provide 'check_common)
;;; check_common.el ends here
