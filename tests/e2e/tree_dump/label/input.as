@ l x
