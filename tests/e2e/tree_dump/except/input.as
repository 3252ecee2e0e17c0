except e
