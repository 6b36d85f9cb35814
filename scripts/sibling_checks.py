"""Loads another check of this folder as a module: the checks' file names hold dashes, which an
import statement cannot name."""
import importlib.util
import os


def load_check(file_name):
    """The module of scripts/<file_name>, run once to define its functions."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), file_name)
    spec = importlib.util.spec_from_file_location(file_name[:-3].replace("-", "_"), path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module
