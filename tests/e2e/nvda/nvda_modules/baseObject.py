"""NVDA's AutoPropertyObject: `_get_x` and `_set_x` make the property `x`."""


class _AutoPropertyType(type):
    def __init__(cls, name, bases, namespace):
        super().__init__(name, bases, namespace)
        names = {attribute[5:] for attribute in dir(cls) if attribute.startswith(("_get_", "_set_"))}
        for prop in names:
            if prop in namespace and not isinstance(namespace[prop], property):
                continue
            getter = getattr(cls, "_get_" + prop, None)
            setter = getattr(cls, "_set_" + prop, None)
            setattr(cls, prop, property(
                (lambda self, p=prop: getattr(self, "_get_" + p)()) if getter else None,
                (lambda self, value, p=prop: getattr(self, "_set_" + p)(value)) if setter else None))


class AutoPropertyObject(metaclass=_AutoPropertyType):
    pass
