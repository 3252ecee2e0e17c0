throw e
